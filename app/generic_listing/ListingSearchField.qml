import QtQuick
import QtQuick.Controls
import Vendora

// The listings' search box: the text goes to the owner after a pause in typing, at once on
// Enter, on the search button and when cleared.
Rectangle {
    id: root
    property string title
    property bool trim: false
    property string initialText
    // The search button's colour (the style's fourth colour).
    property color searchColor: AppTheme.accent
    readonly property alias controller: controller
    // Down in the field moves the keyboard to the listing's first row; answers whether there was one.
    property var focusFirstRow: () => false
    signal changed(string text)

    function forceEditorFocus() { editor.forceActiveFocus() }

    implicitHeight: 44
    radius: AppTheme.cardRadius
    color: AppTheme.scaffoldBackground

    ListingSearchFieldController {
        id: controller
        trim: root.trim
        onReported: (text) => root.changed(text)
        onEditorCleared: editor.clear()
    }
    Component.onCompleted: {
        editor.text = root.initialText
        controller.setInitialText(root.initialText)
    }

    TextField {
        id: editor
        objectName: "listingSearchEditor"
        anchors.left: parent.left
        anchors.right: button.left
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: AppTheme.spacing
        rightPadding: AppTheme.spacing
        // The box is the field's frame; the underline shows where the keyboard is.
        background: AppUnderline { y: parent.height - height; visible: focused; focused: editor.activeFocus }
        focus: false
        placeholderText: root.title
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
        horizontalAlignment: Text.AlignLeft
        onTextEdited: controller.edited(editor.text)
        onAccepted: controller.submitted()
        Keys.onDownPressed: (event) => event.accepted = root.focusFirstRow()
    }
    ToolButton {
        id: button
        objectName: controller.hasEditorText ? "listingClearButton" : "listingSearchButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.NoFocus
        icon.source: controller.hasEditorText ? "qrc:/Vendora/assets/icons/close.svg" : "qrc:/Vendora/assets/icons/search.svg"
        icon.color: controller.hasEditorText ? AppTheme.text : root.searchColor
        onClicked: {
            editor.nextItemInFocusChain().forceActiveFocus()
            controller.hasEditorText ? controller.cleared() : controller.searchPressed()
        }
    }
}
