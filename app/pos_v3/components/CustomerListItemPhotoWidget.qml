import QtQuick
import Vendora

// A person's round avatar: their picture file, or their initials in a ring of the accent colour.
Item {
    id: root
    property string title
    property string picturePath

    implicitWidth: 36
    implicitHeight: 46

    Rectangle {
        anchors.centerIn: parent
        width: 36
        height: 36
        radius: 18
        color: "#FFEDEA"
        border.width: root.picturePath === "" ? 1.5 : 0
        border.color: AppTheme.primary
        clip: true
        Image {
            anchors.fill: parent
            visible: root.picturePath !== ""
            source: root.picturePath === "" ? "" : "file:" + root.picturePath
            fillMode: Image.PreserveAspectCrop
        }
        Text {
            anchors.centerIn: parent
            visible: root.picturePath === ""
            text: CustomerListItemPhoto.initialsOf(root.title)
            color: AppTheme.primary
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontCaption
        }
    }
}
