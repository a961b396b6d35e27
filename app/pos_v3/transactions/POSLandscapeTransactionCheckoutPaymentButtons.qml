import Vendora

// Checkout's payment button: the sale is stored and submitted.
POSButtonWidget {
    id: root
    required property POSTransactionsScreenController screen

    objectName: "createButton"
    text: qsTr("create")
    isEnabled: root.screen.createEnabled
    isLoading: root.screen.isBusy
    hint: root.screen.shortcutHint("create")
    onPressed: root.screen.createSale()
}
