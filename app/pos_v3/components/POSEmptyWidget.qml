import QtQuick
import QtQuick.Controls
import Vendora

// The empty-state picture with its title under it.
Column {
    id: root
    property string title
    property url image
    property real imageWidth: AppTheme.emptyImageSize
    property real imageHeight: AppTheme.emptyImageSize

    spacing: AppTheme.smallSpacing
    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: AppTheme.emptyImageSize
        height: root.imageHeight
        source: root.image
        sourceSize.width: AppTheme.emptyImageSize
        sourceSize.height: root.imageHeight
        fillMode: Image.Stretch
    }
    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.title
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontBody
        horizontalAlignment: Text.AlignHCenter
    }
}
