import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The count of one payment method: opening and expected amounts, the counted amount, and the difference.
AppDirectionalScaffold {
    id: root
    required property var amount
    required property POSCloseShiftController controller
    // The counted amount is what this page is for.
    StackView.onActivated: counted.field.forceActiveFocus()

    header: CustomAppBar {
        title: root.amount.title
    }

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: card.implicitHeight + 2 * AppTheme.spacing
        boundsBehavior: Flickable.StopAtBounds

        POSCardWidget {
            id: card
            x: AppTheme.spacing
            y: AppTheme.spacing
            width: list.width - 2 * AppTheme.spacing

            POSAmountWidget {
                width: parent.width
                isStatic: true
                title: qsTr("opening_amount")
                field.text: root.controller.amountText(root.amount.openingAmount)
            }
            POSAmountWidget {
                width: parent.width
                isStatic: true
                title: qsTr("expected_closing_amount")
                field.text: root.controller.amountText(root.amount.expectedClosingAmount)
            }
            POSAmountWidget {
                id: counted
                objectName: "countedAmount"
                width: parent.width
                title: qsTr("closing_amount")
                value: root.amount.closingAmount
                allowNegative: true
                currency: root.controller.currencyTitle
                onValueEdited: (value) => root.amount.closingAmount = value
            }
            POSAmountWidget {
                objectName: "difference"
                width: parent.width
                isStatic: true
                title: qsTr("difference")
                field.text: root.controller.differenceText(root.amount.closingDifference)
            }
        }
    }
}
