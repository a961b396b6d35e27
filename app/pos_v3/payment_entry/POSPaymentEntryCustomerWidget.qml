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
    // A new entry starts with the keyboard on its customer, the first thing the cashier chooses.
    Component.onCompleted: if (!root.entry.hasCustomer) person.focusCard()

    PersonSelectorWidget {
        id: person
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
