import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The portrait point-of-sale screen frame: the app bar with the connectivity status bar right under
// it in a top area 80 high, the body (a tap that no control takes clears the focus), the bottom bar.
Page {
    id: root
    required property Component appBar
    required property Component statusBar
    property alias bottomBar: root.footer
    default property alias body: unfocus.content

    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true
    font.family: AppTheme.fontFamily
    background: Rectangle { color: AppTheme.scaffoldBackground }

    header: Item {
        implicitHeight: AppTheme.offlineScaffoldTopHeight
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            Loader {
                Layout.fillWidth: true
                sourceComponent: root.appBar
            }
            Loader {
                Layout.fillWidth: true
                sourceComponent: root.statusBar
            }
            Item { Layout.fillHeight: true }
        }
    }

    AppUnFocusWidget {
        id: unfocus
        anchors.fill: parent
    }
}
