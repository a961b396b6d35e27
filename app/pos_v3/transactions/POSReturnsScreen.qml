import Vendora

// The home's returns feature opens the sales screen for returns under its own route.
POSTransactionsScreen {
    transactionType: "Returns"
}
