import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The chosen person: initials, the name in bold accent colour and a clear button; a tap changes the person.
ItemDelegate {
    id: root
    property string name
    signal chosen()
    signal cleared()

    focusPolicy: Qt.StrongFocus
    onClicked: root.chosen()
    contentItem: RowLayout {
        spacing: AppTheme.smallSpacing
        ListItemInitialsPhotoWidget { name: root.name }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.name
            color: AppTheme.primary
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontBody
            elide: Text.ElideRight
        }
        AppCircleIconButton {
            objectName: "clearPerson"
            iconSource: "qrc:/Vendora/assets/icons/close.svg"
            onClicked: root.cleared()
        }
    }
}
