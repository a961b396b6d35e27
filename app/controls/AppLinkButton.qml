import QtQuick
import QtQuick.Controls
import Vendora

// A link in running text: underlined, the click cursor, reachable and pressed from the keyboard.
AbstractButton {
    id: root

    focusPolicy: Qt.StrongFocus
    padding: 0
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.fontCaption
    font.underline: true
    contentItem: Label {
        text: root.text
        font: root.font
        color: AppTheme.primary
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
