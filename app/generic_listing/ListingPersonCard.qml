import QtQuick
import QtQuick.Controls
import Vendora

// The row of a person in a listing: initials avatar, the name in bold, highlighted when chosen.
CustomListTile {
    id: root
    property string personTitle

    dense: true
    contentPaddingStart: 20
    contentPaddingEnd: 20
    selectedTileColor: AppTheme.accent
    selectedColor: AppTheme.textOnPrimary
    leading: root.personTitle !== "" ? avatar : null
    title: Label {
        text: root.personTitle
        color: root.selected ? AppTheme.textOnPrimary : AppTheme.text
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontBody
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
    }

    CustomerListItemPhotoWidget {
        id: avatar
        visible: root.personTitle !== ""
        title: root.personTitle
    }
}
