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
            parent: root.Overlay.overlay
        }
    }
    // A page behind that finishes loading late takes the focus for its first field: the topmost
    // surface takes it back, so Enter and Escape still answer it.
    Connections {
        target: surfaces.count > 0 ? root.Window.window : null
        function onActiveFocusItemChanged() { root.keepFocusInTopmost() }
    }
    function keepFocusInTopmost() {
        const topmost = surfaces.objectAt(surfaces.count - 1)
        const focused = root.Window.activeFocusItem
        // Nothing holds the keyboard (a surface is closing), or a pop-up of the overlay does.
        if (!topmost || !topmost.visible || topmost.leaving || !focused || !focused.parent)
            return
        for (let item = focused; item; item = item.parent) {
            if (item === root.Overlay.overlay)
                return
        }
        topmost.forceActiveFocus()
    }
    Instantiator {
        model: AppDialogService.toasts
        delegate: AppToast {
            parent: root.Overlay.overlay
        }
    }
}
