import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The refund side of the return: the invoice's card, the payment methods and the refunded amount.
ColumnLayout {
    id: root
    required property POSReturnInvoiceController controller
    required property var invoice
    property bool showTitle: true
    property bool showCard: true
    readonly property alias amountFields: amounts

    spacing: AppTheme.smallSpacing

    InvoiceCard {
        Layout.fillWidth: true
        Layout.maximumWidth: root.width
        visible: root.showCard
        invoice: root.invoice
        columns: 2
    }
    POSPaymentMethodSelectorWidget {
        objectName: "returnPaymentMethods"
        Layout.fillWidth: true
        visible: root.controller.hasLines
        model: root.controller.paymentMethods
        title: root.showTitle ? qsTr("payment_method") : ""
        showAmounts: true
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: AppTheme.dragHandle
    }
    POSAmountFieldsWidget {
        id: amounts
        objectName: "returnAmounts"
        Layout.fillWidth: true
        Layout.preferredWidth: root.width
        controller: root.controller.amountFields
    }
}
