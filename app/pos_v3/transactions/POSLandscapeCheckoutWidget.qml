import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The payment panel of checkout: method and amounts, locked once the sale is created, over the
// payment button of the sale's state.
ColumnLayout {
    id: root
    required property POSTransactionsScreenController screen

    spacing: 0
    Item { Layout.fillHeight: true }
    WidgetDisabler {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.preferredHeight: payment.implicitHeight
        visible: root.screen.paymentMethods !== null
        disabled: root.screen.isPaymentLocked
        ColumnLayout {
            id: payment
            width: parent.width
            spacing: 0
            Loader {
                Layout.fillWidth: true
                active: root.screen.paymentMethods !== null
                sourceComponent: POSPaymentMethodSelectorWidget {
                    model: root.screen.paymentMethods
                    title: qsTr("payment_method")
                    // A recorded sale shows what it was paid with.
                    showAmounts: root.screen.isPaymentLocked
                }
            }
            Item { Layout.preferredHeight: 20 }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: AppTheme.inactive }
            Item { Layout.preferredHeight: 20 }
            Loader {
                id: amounts
                Layout.fillWidth: true
                active: root.screen.amountFields !== null
                sourceComponent: POSAmountFieldsWidget { controller: root.screen.amountFields }
            }
        }
    }
    Item { Layout.fillHeight: true }
    POSSendNotice {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: 8
        text: root.screen.sendNotice
    }
    Loader {
        id: paymentButton
        Layout.alignment: Qt.AlignHCenter
        // A recorded sale locks the amounts: the keyboard goes on to the button of its state wherever
        // the sale was created from (Shift+Alt+C in the amount), as from the create button.
        onLoaded: if (root.screen.isPaymentLocked) paymentButton.forceActiveFocus(Qt.TabFocusReason)
        sourceComponent: root.screen.stateKind === POSTransactionsScreenController.CheckoutState ? checkoutPayment
                         : root.screen.stateKind === POSTransactionsScreenController.CreatedState ? createdPayment
                         : root.screen.stateKind === POSTransactionsScreenController.SubmittedState ? submittedPayment : null
    }
    Item { Layout.fillHeight: true }

    Component { id: checkoutPayment; POSLandscapeTransactionCheckoutPaymentButtons { screen: root.screen } }
    Component { id: createdPayment; POSLandscapeTransactionCreatedPaymentButtons { screen: root.screen } }
    Component { id: submittedPayment; POSLandscapeTransactionSubmittedPaymentButtons { screen: root.screen } }

    Connections {
        target: root.screen
        function onAmountFocusRequested() { root.focusAmount() }
        function onCashChosen() { root.focusAmount() }
    }
    function focusAmount() {
        if (amounts.item)
            amounts.item.paidField.forceActiveFocus()
    }
}
