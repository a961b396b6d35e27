import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The sale in one column: customer and credit, the item list in a bounded height (once a customer
// is chosen), then, with lines in the cart, the cart, discount, totals, payment and notes. A
// created or submitted sale is shown but can no longer be changed.
WidgetDisabler {
    id: root
    required property POSTransactionsScreenController screen
    required property POSPortraitWidgetState state

    disabled: root.screen.isPaymentLocked
    implicitHeight: column.implicitHeight
    // The cart's height changes as lines come and go: the page brings it into sight.
    signal cartResized(Item cart)

    Connections {
        target: root.state
        function onAmountFocusRequested() { amounts.paidField.forceActiveFocus() }
        function onAmountSelectAllRequested() { amounts.paidField.selectAll() }
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: AppTheme.smallSpacing

        POSCustomerSelectorWidget {
            Layout.fillWidth: true
            Layout.leftMargin: AppTheme.smallSpacing
            Layout.rightMargin: AppTheme.smallSpacing
            Layout.topMargin: AppTheme.smallSpacing
            state: root.screen.customerSelector
        }
        POSCustomerCredit {
            credit: root.screen.credit
        }
        WidgetDisabler {
            objectName: "itemsArea"
            Layout.fillWidth: true
            implicitHeight: items.height
            disabled: !root.screen.hasCustomer
            onTappedWhileDisabled: root.state.explainDisabledItems()

            POSItemListWidget {
                id: items
                // A row of cards at the card's shape, unless a narrow window leaves its lines no room.
                readonly property real cardRowHeight: Math.max(width / 2 / 1.25, 150)
                width: parent.width
                // The search field, the cards and the "see all" link. The cards take about a third
                // of the window, scrolling within it, so the cart below stays in sight as lines come.
                height: 50 + 2 * spacing + Math.min(3 * cardRowHeight, Math.max(cardRowHeight, root.Window.height * 0.3)) + 24
                list: root.state.itemList
            }
        }

        ColumnLayout {
            objectName: "cartArea"
            visible: root.screen.hasLines
            Layout.fillWidth: true
            spacing: AppTheme.smallSpacing

            CartWidget {
                id: cart
                Layout.fillWidth: true
                model: root.screen.cartTable
                onHeightChanged: root.cartResized(cart)
            }
            POSTextButtonWidget {
                objectName: "addDiscount"
                visible: root.screen.isSales
                enabled: root.screen.discountAllowed
                opacity: enabled ? 1 : 0.5
                Layout.alignment: Qt.AlignRight
                Layout.rightMargin: AppTheme.spacing
                text: qsTr("add_discount")
                onPressed: root.screen.discountTapped()
            }
            POSTextButtonWidget {
                objectName: "addPromoCode"
                visible: root.screen.isSales && root.screen.extrasEnabled
                Layout.alignment: Qt.AlignRight
                Layout.rightMargin: AppTheme.spacing
                text: qsTr("add_promo_code")
                color: AppTheme.darkGrey
                onPressed: root.screen.promoCodeTapped()
            }
            POSPricingTableWidget {
                Layout.fillWidth: true
                Layout.leftMargin: AppTheme.spacing
                Layout.rightMargin: AppTheme.spacing
                table: root.screen.pricingTable
            }
            POSPaymentMethodSelectorWidget {
                Layout.fillWidth: true
                Layout.leftMargin: AppTheme.smallSpacing
                Layout.rightMargin: AppTheme.smallSpacing
                model: root.screen.paymentMethods
                showAmounts: root.screen.isPaymentLocked
            }
            POSAmountFieldsWidget {
                id: amounts
                Layout.leftMargin: AppTheme.spacing
                controller: root.state.amountFields
            }
            POSNotesWidget {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 5
                Layout.bottomMargin: 10
                notes: root.state.notes
                needsReview: root.screen.controller.needsReview
                onNotesEdited: text => root.state.notes = text
                onNeedsReviewToggled: checked => root.screen.controller.needsReview = checked
            }
        }
    }
}
