import QtQuick
import Vendora

// Asked when the cashier picks a held sale: either answer makes it the current one; the prompt
// stays open when that sale is gone.
OkCancelPopupWidget {
    id: root
    required property POSTransactionsController controller
    required property string transactionId

    title: qsTr("switch_hold_message")
    confirmLabel: qsTr("save")
    cancelLabel: qsTr("continue_without_hold")
    onConfirmed: root.switchAndClose()
    onCancelled: root.switchAndClose()

    function switchAndClose() {
        if (root.controller.trySwitchTransaction(root.transactionId))
            AppDialogService.closeTopmost(true)
    }
}
