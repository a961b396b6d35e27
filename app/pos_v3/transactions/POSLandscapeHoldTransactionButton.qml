import Vendora

// Holding a sale is not offered: the button stays grey and does nothing.
POSButtonWidget {
    objectName: "holdButton"
    text: qsTr("hold_invoice")
    color: AppTheme.secondary
    isEnabled: false
}
