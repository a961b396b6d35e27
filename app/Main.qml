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
    // Reading the translations here ties this engine's texts to every change of language.
    LayoutMirroring.enabled: AppLocalizations.isSelectedLanguageRTL
    LayoutMirroring.childrenInherit: true

    StackView {
        id: navigator
        anchors.fill: parent
        // StackView takes a text, not a url, as its first page.
        initialItem: AppRouter.sourceOf("/").toString()
        Component.onCompleted: AppRouter.setNavigator(navigator)
    }
    Connections {
        target: AppRouter
        // A null target replaces every page of the stack.
        function onNavigationRequested(source, replaceAll, routeName) {
            const page = replaceAll ? navigator.replace(null, source) : navigator.push(source)
            if (page)
                page.objectName = routeName
        }
        function onPageRequested(pageId, source, properties, animated) {
            AppRouter.pageOpened(pageId, navigator.push(source, properties, animated ? StackView.PushTransition : StackView.Immediate))
        }
        function onCloseRequested() { navigator.pop() }
        function onPopToRequested(page) { navigator.pop(page, StackView.Immediate) }
    }

    AppSurfaceHost {}

    AppKeyboardNavigation {
        id: keyboard
        window: root
        navigator: navigator
        onBackRequested: AppRouter.leaveTopPage()
    }
    AppFocusRing {
        parent: root.Overlay.overlay
        keyboard: keyboard
    }
}
