import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Portrait: the customer, then the inputs, which wait for a customer.
ColumnLayout {
    id: root
    required property POSPaymentEntryController controller
    readonly property var entry: root.controller.state

    spacing: AppTheme.smallSpacing
    POSPaymentEntryCustomerWidget {
        Layout.fillWidth: true
        controller: root.controller
    }
    WidgetDisabler {
        Layout.fillWidth: true
        Layout.preferredHeight: inputs.implicitHeight
        disabled: !root.entry.hasCustomer
        onTappedWhileDisabled: AppDialogService.showToast(qsTr("select_customer_first"))
        ColumnLayout {
            id: inputs
            width: parent.width
            spacing: AppTheme.smallSpacing
            POSPaymentModeWidget {
                Layout.fillWidth: true
                isReceive: root.entry.isReceive
                onModeChosen: (receive) => root.controller.setReceive(receive)
            }
            POSPaymentCardWidget {
                Layout.fillWidth: true
                controller: root.controller
            }
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                visible: root.entry.isLoadingInvoices
                running: visible
            }
        }
    }
}
