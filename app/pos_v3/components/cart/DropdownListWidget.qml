import QtQuick
import QtQuick.Controls
import Vendora

// A field of the line editor that offers the controller's suggestions when it takes the focus, on a
// tap (a touch till has no Down key) and while the cashier types, matching what the field holds.
// Up and Down move through the offers, Enter picks one made for the text as typed, Escape closes
// them and then the editor.
EditorTextField {
    id: root
    required property CartLineDetailsController controller
    // The controller's name of the field: "unit", "batch", "serial" or "expiry".
    required property string field
    property bool isEnabled: true
    readonly property var offers: root.controller.suggestions[root.field] || []
    // The cashier asked for offers (focus, tap, typing or Down); they show once they arrived.
    property bool wanted: false
    // Offers asked for by keys start on the first entry; those a focus or a tap opened wait for a key or a tap.
    property bool fromKeys: false
    // The pop-up stays visible while it fades out: the keys follow this instead.
    readonly property bool showOffers: root.wanted && root.activeFocus && root.offers.length > 0

    enabled: root.isEnabled

    function offer(fromKeys) {
        root.fromKeys = fromKeys
        if (fromKeys && list.currentIndex < 0) list.currentIndex = 0
        root.controller.suggest(root.field, root.text)
        root.wanted = true
    }
    function pickCurrent() {
        const value = root.offers[list.currentIndex]
        root.wanted = false
        root.controller.pick(root.field, value)
    }
    // Enter takes the highlighted offer only if it answers the text as typed; else the text itself goes.
    function takeOffer(event) {
        if (root.showOffers && list.currentIndex >= 0 && root.controller.pickOffered(root.field, root.text, list.currentIndex))
            root.wanted = false
        else
            event.accepted = false
    }

    onTextEdited: {
        root.controller.typeInto(root.field, root.text)
        root.offer(true)
    }
    onActiveFocusChanged: activeFocus ? root.offer(false) : (root.wanted = false)
    // Enter or Tab ends typing: the controller takes a valid batch or serial as picked, or says why not.
    onEditingFinished: root.controller.confirmTyped(root.field)
    onPressed: if (root.activeFocus && !root.wanted) root.offer(false)
    Keys.onDownPressed: event => {
        if (!root.showOffers) root.offer(true)
        else list.currentIndex = Math.min(list.currentIndex + 1, list.count - 1)
    }
    Keys.onUpPressed: event => {
        if (root.showOffers) list.currentIndex = Math.max(list.currentIndex - 1, 0)
        else event.accepted = false
    }
    Keys.onReturnPressed: event => root.takeOffer(event)
    Keys.onEnterPressed: event => root.takeOffer(event)
    Keys.onEscapePressed: {
        if (root.showOffers) root.wanted = false
        else root.controller.cancel()
    }

    // Inside the window: below the field, or above it where the window ends first, and pushed in
    // from a side it would cross.
    Popup {
        id: offersPopup
        objectName: "offers"
        property bool above: false
        property real shift: 0
        x: offersPopup.shift
        y: offersPopup.above ? -offersPopup.height : root.height
        width: Math.min(Math.max(root.width, 320), root.Window.width - 2 * offersPopup.margins)
        margins: AppTheme.smallSpacing
        padding: 0
        onAboutToShow: {
            offersPopup.above = AppLayoutMetrics.opensAbove(root.mapToItem(null, 0, 0).y, root.mapToItem(null, 0, root.height).y, list.implicitHeight + 2 * offersPopup.margins, root.Window.height)
            offersPopup.shift = AppLayoutMetrics.shiftInside(root.mapToItem(null, 0, 0).x, offersPopup.width, root.Window.width, offersPopup.margins)
        }
        focus: false
        closePolicy: Popup.NoAutoClose
        visible: root.showOffers
        onVisibleChanged: list.currentIndex = root.fromKeys ? 0 : -1
        background: Rectangle { color: AppTheme.surface; border.color: AppTheme.dragHandle; radius: 4 }
        contentItem: ListView {
            id: list
            implicitHeight: Math.min(contentHeight, 200)
            clip: true
            model: root.offers
            delegate: ItemDelegate {
                id: offer
                required property int index
                required property string modelData
                width: ListView.view.width
                text: modelData
                font.family: AppTheme.fontFamily
                highlighted: ListView.isCurrentItem
                focusPolicy: Qt.NoFocus
                // A batch's expiry and stock go on over a second line in a narrow window.
                contentItem: Label {
                    text: offer.text
                    font: offer.font
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: { list.currentIndex = index; root.pickCurrent() }
            }
        }
    }
}
