import QtQuick
import Vendora

// The item search and grid of the landscape screen; inactive until a customer is chosen.
WidgetDisabler {
    id: root
    required property POSTransactionsScreenController screen

    disabled: !root.screen.hasCustomer
    onTappedWhileDisabled: root.screen.explainCustomerRequired()
    // Back from the line editor or the item details, whose closing took the focus with them.
    onVisibleChanged: if (visible) list.searchField.forceActiveFocus()

    POSItemListWidget {
        id: list
        anchors.fill: parent
        anchors.margins: 8
        visible: root.screen.isLoaded
        list: root.screen.itemList
        searchHint: root.screen.shortcutHint("itemSearch")
    }
    Connections {
        target: root.screen
        function onItemFocusRequested() { list.searchField.forceActiveFocus() }
    }
}
