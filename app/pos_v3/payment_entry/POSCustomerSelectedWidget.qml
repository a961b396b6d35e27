import QtQuick
import QtQuick.Layouts
import Vendora

// Landscape: the payment mode over the customer's invoices.
ColumnLayout {
    id: root
    required property POSPaymentEntryController controller
    readonly property var entry: root.controller.state

    spacing: AppTheme.smallSpacing
    POSPaymentModeWidget {
        Layout.fillWidth: true
        isReceive: root.entry.isReceive
        onModeChosen: (receive) => root.controller.setReceive(receive)
    }
    WidgetDisabler {
        Layout.fillWidth: true
        Layout.preferredHeight: invoices.implicitHeight
        disabled: root.entry.isDeposit === true
        POSInvoicesCardWidget {
            id: invoices
            width: parent.width
            controller: root.controller
            maxDisplayedCount: 6
        }
    }
}
