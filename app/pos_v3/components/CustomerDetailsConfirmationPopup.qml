import QtQuick
import Vendora

// Asks before a stored detail of a customer is deleted; the pop-up stays while the service is
// asked and closes when the question says it is done. The keyboard starts on "proceed".
OkCancelPopupWidget {
    id: root
    required property CustomerDetailsConfirmation question

    title: qsTr("delete_customer_details")
    confirmLabel: qsTr("proceed")
    cancelLabel: qsTr("cancel")
    onConfirmed: root.question.proceed()
    onCancelled: AppDialogService.closeTopmost()
    Component.onCompleted: root.confirmButton.forceActiveFocus()

    Connections {
        target: root.question
        function onDone() { AppDialogService.closeTopmost() }
    }
}
