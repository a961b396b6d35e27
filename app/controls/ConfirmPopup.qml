import QtQuick
import Vendora

// A yes-or-no question awaited through the dialog service: it closes with true when confirmed.
OkCancelPopupWidget {
    onConfirmed: AppDialogService.closeTopmost(true)
    onCancelled: AppDialogService.closeTopmost(false)
}
