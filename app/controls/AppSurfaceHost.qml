import QtQuick
import QtQuick.Controls
import Vendora

// Placed once in the root view: draws the surfaces and toasts that AppDialogService holds.
Item {
    id: root
    anchors.fill: parent

    Instantiator {
        id: surfaces
        model: AppDialogService.surfaces
        delegate: AppSurfacePopup {
            required property int index
            parent: root.Overlay.overlay
            topmost: index === surfaces.count - 1
        }
    }
    Instantiator {
        model: AppDialogService.toasts
        delegate: AppToast {
            parent: root.Overlay.overlay
        }
    }
}
