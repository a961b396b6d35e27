import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The replacement choices for an item; empty until the sale is loaded. Tab moves through the
// choices, Enter picks one, Escape closes the menu.
ColumnLayout {
    id: root
    required property POSItemMenuController menu

    spacing: 4
    component MenuRow: ItemDelegate {
        font.family: AppTheme.fontFamily
        icon.color: AppTheme.primary
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }
    Component.onCompleted: if (root.menu.isLoaded) equivalent.forceActiveFocus()

    ColumnLayout {
        visible: root.menu.isLoaded
        Layout.fillWidth: true
        MenuRow {
            id: equivalent
            objectName: "selectEquivalent"
            Layout.fillWidth: true
            text: qsTr("select_equivalent")
            icon.source: "qrc:/Vendora/assets/icons/swap.svg"
            onClicked: root.menu.selectEquivalent()
        }
        MenuRow {
            objectName: "selectAlternative"
            Layout.fillWidth: true
            text: qsTr("select_alternative")
            icon.source: "qrc:/Vendora/assets/icons/swap.svg"
            onClicked: root.menu.selectAlternative()
        }
        MenuRow {
            visible: root.menu.showRemoveItem
            Layout.fillWidth: true
            text: qsTr("remove_item")
            icon.source: "qrc:/Vendora/assets/icons/delete.svg"
            onClicked: root.menu.removeItem()
        }
    }
    Item { Layout.fillHeight: true }
    POSButtonWidget {
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 8
        implicitWidth: 180
        text: qsTr("close")
        onPressed: root.menu.removeItem()
    }
}
