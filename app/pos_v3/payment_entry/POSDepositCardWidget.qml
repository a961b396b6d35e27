import QtQuick
import QtQuick.Layouts
import Vendora

// Landscape: the deposit toggle over the account dimension; only a Receive entry with its
// invoices there can be a deposit.
WidgetDisabler {
    id: root
    required property POSPaymentEntryController controller
    readonly property var entry: root.controller.state
    readonly property bool hasInvoices: root.entry.hasInvoices === true

    implicitHeight: card.implicitHeight
    disabled: root.entry.isReceive !== true || root.entry.isLoadingInvoices === true || !root.hasInvoices
    POSCardWidget {
        id: card
        width: root.width
        POSToggleWidget {
            objectName: "depositToggle"
            width: parent.width
            title: qsTr("deposit_payment")
            value: root.entry.isDeposit === true
            onFlipped: (deposit) => root.controller.setDeposit(deposit)
        }
        Loader {
            width: parent.width
            active: root.hasInvoices
            sourceComponent: WidgetDisabler {
                implicitHeight: dimensions.implicitHeight
                disabled: root.entry.isDeposit !== true
                POSAccountDimensionCardWidget {
                    id: dimensions
                    width: parent.width
                    entry: root.entry
                }
            }
        }
    }
}
