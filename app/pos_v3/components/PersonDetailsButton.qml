import QtQuick
import QtQuick.Controls
import Vendora

// Opens the chosen person's document.
ToolButton {
    id: root
    signal opened()

    focusPolicy: Qt.StrongFocus
    icon.source: "qrc:/Vendora/assets/icons/contact_page.svg"
    icon.color: AppTheme.primary
    onClicked: root.opened()
    Keys.onReturnPressed: root.opened()
    Keys.onEnterPressed: root.opened()
}
