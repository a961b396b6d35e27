import QtQuick
import Vendora

// A yes-or-no question awaited through the dialog service: it closes with true when confirmed.
// The keyboard starts on the answer that changes nothing: an Enter meant for the page behind,
// typed as the question shows, must not throw work away.
OkCancelPopupWidget {
    id: root
    cancelOutlined: true
    Component.onCompleted: root.cancelButton.forceActiveFocus()
    onConfirmed: AppDialogService.closeTopmost(true)
    onCancelled: AppDialogService.closeTopmost(false)

    // The focus ring shows where Enter goes, also before any Tab.
    Connections {
        target: root.cancelButton
        function onActiveFocusChanged() {
            if (root.cancelButton.activeFocus)
                root.cancelButton.focusReason = Qt.TabFocusReason
        }
    }
}
