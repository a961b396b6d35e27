import QtQuick
import QtQuick.Layouts
import Vendora

// Portrait, once the invoices are there: the inputs, the deposit toggle, the invoices or the
// account dimension, and the allocated and unallocated amounts.
ColumnLayout {
    id: root
    required property POSPaymentEntryController controller
    readonly property var entry: root.controller.state

    spacing: AppTheme.smallSpacing
    POSPaymentEntryMasterDataLoadedStateWidget {
        Layout.fillWidth: true
        controller: root.controller
    }
    ColumnLayout {
        Layout.fillWidth: true
        visible: root.entry.isLoadingInvoices !== true
        spacing: AppTheme.smallSpacing
        POSToggleWidget {
            objectName: "depositToggle"
            Layout.fillWidth: true
            visible: root.entry.isReceive === true
            title: qsTr("deposit_payment")
            value: root.entry.isDeposit === true
            onFlipped: (deposit) => root.controller.setDeposit(deposit)
        }
        WidgetDisabler {
            Layout.fillWidth: true
            Layout.preferredHeight: invoices.implicitHeight
            disabled: root.entry.isDeposit === true
            POSInvoicesCardWidget {
                id: invoices
                width: parent.width
                controller: root.controller
            }
        }
        POSAccountDimensionCardWidget {
            Layout.fillWidth: true
            visible: root.entry.isDeposit === true
            entry: root.entry
        }
        POSAllocatedAndUnallocatedCardWidget {
            Layout.fillWidth: true
            controller: root.controller
        }
    }
}
