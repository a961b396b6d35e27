import Vendora

// Prints the receipt; after the first print it reads "reprint" with the count as a badge.
POSButtonWidget {
    id: root
    required property POSTransactionsScreenController screen

    objectName: "printButton"
    // Takes the keyboard from the payment button it replaces.
    focus: true
    text: root.screen.printLabel
    badgeCount: root.screen.printCount
    isLoading: root.screen.isBusy
    hint: root.screen.shortcutHint("print")
    onPressed: root.screen.printSale()
}
