import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The quick-access section: the chosen features, or a dashed box that leads to the editor.
Item {
    id: root
    required property HomeQuickAccessController quickAccess
    implicitHeight: root.quickAccess.features.count > 0 ? module.implicitHeight : emptyBox.height

    AbstractButton {
        id: emptyBox
        objectName: "emptyQuickAccess"
        width: parent.width
        height: 96
        visible: root.quickAccess.features.count === 0
        focusPolicy: Qt.StrongFocus
        onClicked: AppRouter.pushNamed("/edit_quick_access")

        Canvas {
            anchors.fill: parent
            onPaint: {
                const context = getContext("2d")
                context.reset()
                context.setLineDash([5, 5])
                context.strokeStyle = AppTheme.grey
                context.lineWidth = 1
                context.roundedRect(1, 1, width - 2, height - 2, 10, 10)
                context.stroke()
            }
        }
        RowLayout {
            anchors.centerIn: parent
            width: parent.width - 2 * AppTheme.spacing
            spacing: AppTheme.spacing
            Image {
                source: "qrc:/Vendora/assets/quick_access_add_icon.svg"
                sourceSize.width: 40
                sourceSize.height: 40
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("empty_quick_access_message")
                wrapMode: Text.WordWrap
                color: AppTheme.grey
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
            }
        }
    }

    HomeModuleWidget {
        id: module
        objectName: "quickAccessModule"
        width: parent.width
        visible: root.quickAccess.features.count > 0
        moduleIcon: "qrc:/Vendora/assets/default_module_icon.svg"
        featureList: root.quickAccess.features
    }
}
