import QtQuick
import QtQuick.Layouts
import Vendora

// The buttons of the entry's state: submit (only once the invoices are there) or print/reprint,
// and in portrait "new" beside them.
RowLayout {
    id: root
    required property POSPaymentEntryController controller
    property bool showsNew: true
    readonly property var entry: root.controller.state
    readonly property string stateName: root.controller.stateName
    readonly property bool submitted: root.stateName === "submitted"
    readonly property bool busy: root.entry.isSubmitting === true
    readonly property bool printing: root.entry.isPrinting === true

    spacing: AppTheme.smallSpacing
    // The print button takes the place, and the keyboard, of the submit button the cashier pressed.
    onSubmittedChanged: if (root.submitted && submit.activeFocus) printEntry.forceActiveFocus(Qt.TabFocusReason)

    POSButtonWidget {
        id: submit
        objectName: "submitEntry"
        visible: !root.submitted
        Layout.fillWidth: true
        text: qsTr("submit")
        isEnabled: root.stateName === "invoicesLoaded"
        isLoading: root.busy
        onPressed: root.controller.submit()
    }
    POSButtonWidget {
        id: printEntry
        objectName: "printEntry"
        visible: root.submitted
        Layout.fillWidth: true
        text: qsTr(root.entry.printCount > 0 ? "reprint" : "print")
        isLoading: root.printing
        badgeCount: root.entry.printCount ?? 0
        onPressed: root.controller.print()
    }
    POSButtonWidget {
        objectName: "newEntry"
        visible: root.showsNew
        Layout.fillWidth: true
        text: qsTr("new")
        color: AppTheme.secondary
        isEnabled: !root.busy && !root.printing
        onPressed: root.controller.newEntry()
    }
}
