import QtQuick
import QtQuick.Controls
import Vendora

// Placed once in the root view: draws the surfaces and toasts that AppDialogService holds.
Item {
    id: root
    anchors.fill: parent

    Instantiator {
        model: AppDialogService.surfaces
        delegate: AppSurfacePopup {
            parent: root.Overlay.overlay
        }
    }
    Instantiator {
        model: AppDialogService.toasts
        delegate: AppToast {
            parent: root.Overlay.overlay
        }
    }
}
