import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The frame of point-of-sale dialogs: a × at the top end, the content filling the rest.
// AppDialogService.showLandscapePopup sizes it (half the window wide, 3/4 high by default).
Rectangle {
    id: root
    property url contentSource
    property var contentProperties: ({})
    signal done()

    color: AppTheme.surface
    radius: AppTheme.landscapeDialogRadius
    clip: true

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        ToolButton {
            Layout.alignment: Qt.AlignRight
            icon.source: "qrc:/Vendora/assets/icons/close.svg"
            icon.color: AppTheme.text
            onClicked: root.done()
        }
        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            Component.onCompleted: setSource(root.contentSource, root.contentProperties)
        }
    }
}
