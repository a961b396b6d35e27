import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The returned side of the invoice: its customer (fixed), the return cart and its totals, the
// totals showing what the refund may reach; for an invoice returned whole, a line saying so.
ColumnLayout {
    id: root
    required property POSReturnInvoiceController controller
    property bool fillCart: true
    // The invoice's card under the customer, where the layout shows it here.
    property var invoice: null

    spacing: AppTheme.smallSpacing

    function focusLines() { returnCart.focusLines() }

    POSCustomerSelectorWidget {
        Layout.fillWidth: true
        // Its own height: the cart below takes what the screen has left.
        Layout.fillHeight: false
        state: root.controller.customerSelector
    }
    Loader {
        Layout.fillWidth: true
        active: root.invoice !== null
        visible: active
        sourceComponent: InvoiceCard {
            invoice: root.invoice
        }
    }
    CartWidget {
        id: returnCart
        objectName: "returnCart"
        Layout.fillWidth: true
        Layout.fillHeight: root.fillCart
        Layout.preferredHeight: root.fillCart ? -1 : implicitHeight
        visible: root.controller.hasLines
        model: root.controller.cartTable
    }
    POSPricingTableWidget {
        objectName: "returnTotals"
        Layout.fillWidth: true
        visible: root.controller.hasLines
        table: POSPricingTable {
            id: totals
            cart: root.controller.cart
            currency: root.controller.currencyTitle
            property real outstanding: root.controller.outstanding
            onOutstandingChanged: totals.showOutstanding(totals.outstanding)
            Component.onCompleted: totals.showOutstanding(totals.outstanding)
        }
    }
    Label {
        objectName: "whollyReturned"
        Layout.fillWidth: true
        Layout.topMargin: AppTheme.spacing
        visible: root.controller.isWhollyReturned
        text: qsTr("invoice_returned_whole")
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontBody
    }
    Item {
        Layout.fillHeight: true
        visible: !root.controller.hasLines
    }
}
