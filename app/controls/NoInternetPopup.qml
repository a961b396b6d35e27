import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The no-internet pop-up: close button, the picture, the "no_internet" text.
Rectangle {
    id: root
    objectName: "noInternetPopup"
    property bool accentCloseIcon: false
    signal done()

    color: AppTheme.surface
    radius: AppTheme.noInternetRadius
    implicitWidth: root.Window.width / 2
    implicitHeight: column.implicitHeight
    layer.enabled: true

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0
        ToolButton {
            objectName: "noInternetClose"
            Layout.alignment: Qt.AlignRight
            icon.source: "qrc:/Vendora/assets/icons/close.svg"
            icon.color: root.accentCloseIcon ? AppTheme.accent : AppTheme.text
            onClicked: root.done()
        }
        // A box a third of the window high and as wide as the card: a portrait window's picture
        // keeps to the card's width.
        Image {
            Layout.fillWidth: true
            Layout.preferredHeight: root.Window.height / 3
            fillMode: Image.PreserveAspectFit
            source: "qrc:/Vendora/assets/no_internet_image.svg"
            sourceSize.height: Layout.preferredHeight
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: AppTheme.spacing
            Layout.leftMargin: AppTheme.spacing
            Layout.rightMargin: AppTheme.spacing
            text: qsTr("no_internet")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontBody
        }
        Item { implicitHeight: 20 }
    }
}
