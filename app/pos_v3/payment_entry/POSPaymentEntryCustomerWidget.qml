import QtQuick
import QtQuick.Layouts
import Vendora

// The party type and the person selector of the entry's customer.
ColumnLayout {
    id: root
    required property POSPaymentEntryController controller
    readonly property var entry: root.controller.state

    spacing: AppTheme.smallSpacing
    POSPartyTypeWidget {}
    PersonSelectorWidget {
        objectName: "paymentEntryPerson"
        Layout.fillWidth: true
        isOnline: AppOfflineController.isOnline
        hasPerson: root.entry.hasCustomer
        personName: root.entry.customerName
        onSelectRequested: root.controller.selectPerson(AppOfflineController.isOnline)
        onClearRequested: root.controller.clearCustomerNow()
        onDocumentRequested: root.controller.openCustomerDocument()
    }
}
