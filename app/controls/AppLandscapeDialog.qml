import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A titled dialog of a fixed size: header with the title and ×, the content under it.
Rectangle {
    id: root
    property string title
    property url contentSource
    property var contentProperties: ({})
    signal done()

    color: AppTheme.surface
    radius: AppTheme.landscapeDialogRadius
    clip: true

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Item {
            Layout.fillWidth: true
            implicitHeight: close.implicitHeight
            Label {
                anchors.centerIn: parent
                text: root.title
                color: AppTheme.text
                font.family: AppTheme.fontFamily
                font.bold: true
                font.pixelSize: AppTheme.fontBody
            }
            ToolButton {
                id: close
                anchors.right: parent.right
                icon.source: "qrc:/Vendora/assets/icons/close.svg"
                icon.color: AppTheme.text
                onClicked: root.done()
            }
        }
        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            focus: true
            Component.onCompleted: setSource(root.contentSource, root.contentProperties)
        }
    }
}
