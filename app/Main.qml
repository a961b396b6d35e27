import QtQuick
import QtQuick.Controls
import Vendora

// The main window: the navigator over the named routes, and the layer that draws dialogs and toasts.
// The entry sizes, centres and shows it once it exists.
ApplicationWindow {
    id: root
    title: "Vendora"
    width: 1024
    height: 768
    font.family: AppTheme.fontFamily
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    StackView {
        id: navigator
        anchors.fill: parent
        // StackView takes a text, not a url, as its first page.
        initialItem: AppRouter.sourceOf("/").toString()
    }
    Connections {
        target: AppRouter
        function onNavigationRequested(source, replace) { AppRouter.pageOpened(replace ? navigator.replace(source) : navigator.push(source)) }
    }

    AppSurfaceHost {}
}
