import QtQuick
import QtQuick.Controls
import Vendora

// The sales and returns screen: the landscape layout while the window is wider than high, else the
// portrait one; both read the same controller, so turning the device keeps the sale. The keys of
// whatever has the focus inside it carry the screen's shortcuts. A focus scope: the keyboard the
// navigator gives the page goes on to the control the layout chose.
FocusScope {
    id: root
    // Given by the jump buttons; the route from home leaves it to the signed-in user's session.
    property POSSession session
    property string transactionType: "Sales"
    readonly property bool landscape: AppLayoutMetrics.isLandscape(root.width, root.height)
    // Asked by the router before Escape leaves the page.
    readonly property AppBarBackAction leaveCheck: screen.keyboardLeaveCheck

    POSTransactionsScreenController {
        id: screen
        session: root.session
        transactionType: root.transactionType
        keyArea: root
        // Shown outside a page stack, the screen is the page; a code scanned while it slides in is taken.
        isCurrentPage: !root.StackView.view || root.StackView.status === StackView.Active
                       || root.StackView.status === StackView.Activating
    }

    Loader {
        id: layout
        anchors.fill: parent
        focus: true
        Component.onCompleted: root.showLayout()
        onLoaded: root.takeFocus()
    }
    Connections {
        target: screen
        function onReadyChanged() { root.showLayout() }
        function onShiftEnded() { AppRouter.closePage(root) }
    }
    // A page pushed by the router is not given the focus, and the layout arrives later still: the
    // focus is taken here so the layout's own first field gets it.
    StackView.onActivated: root.takeFocus()

    function takeFocus() {
        if (!layout.item)
            return
        layout.forceActiveFocus()
        // Opened over a sale loaded already (a jump), the layout may have given the keyboard to no
        // control yet: the item search takes it, as it does once a sale has loaded.
        if ([root, layout, layout.item].includes(root.Window.activeFocusItem))
            screen.itemFocusRequested()
    }
    onLandscapeChanged: root.showLayout()

    // The portrait layout lives in POSPortraitWidget.qml beside this file. Nothing shows until the
    // controller has its session.
    function showLayout() {
        if (!screen.controller)
            return
        const portrait = !root.landscape
        const source = portrait ? "POSPortraitWidget.qml" : "POSLandscapeWidget.qml"
        if (layout.item && layout.source.toString().endsWith(source))
            return
        layout.setSource(source, { screen: screen })
    }
}
