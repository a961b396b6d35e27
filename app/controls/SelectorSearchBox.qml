import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vendora

// The selectors' search box: a borderless field in a light rounded box, a clear button while
// it holds more than blanks, else a search icon that puts the cursor into it.
Rectangle {
    id: root
    property bool hasText: false
    // The selector's shortcut handler; it sees the keys before the field types them.
    property var handleKey: (event) => false
    readonly property alias field: field
    // Down or Tab in the field moves the keyboard to the selector's first row; answers whether there was one.
    property var focusFirstRow: () => false
    signal edited(string text)
    signal clearRequested()

    // Empties the field and takes the cursor out of it before telling the selector.
    function clear() {
        field.clear()
        field.focus = false
        root.clearRequested()
    }

    implicitHeight: 44
    radius: AppTheme.cardRadius
    color: AppTheme.scaffoldBackground

    TextField {
        id: field
        objectName: "selectorSearchField"
        anchors.left: parent.left
        anchors.right: suffix.left
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: AppTheme.spacing
        rightPadding: AppTheme.spacing
        // The box is the field's frame; the underline shows where the keyboard is.
        background: AppUnderline { y: parent.height - height; visible: focused; focused: field.activeFocus }
        placeholderText: qsTr("search")
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
        horizontalAlignment: Text.AlignLeft
        Material.accent: AppTheme.primary
        Keys.priority: Keys.BeforeItem
        Keys.onPressed: (event) => event.accepted = root.handleKey(event)
        Keys.onReleased: (event) => event.accepted = root.handleKey(event)
        Keys.onDownPressed: (event) => event.accepted = root.focusFirstRow()
        Keys.onTabPressed: (event) => event.accepted = !(event.modifiers & Qt.ShiftModifier) && root.focusFirstRow()
        onTextEdited: root.edited(field.text)
    }
    ToolButton {
        id: suffix
        objectName: root.hasText ? "clearSearchButton" : "searchIconButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.NoFocus
        icon.source: root.hasText ? "qrc:/Vendora/assets/icons/close.svg" : "qrc:/Vendora/assets/icons/search.svg"
        icon.color: root.hasText ? AppTheme.text : AppTheme.accent
        onClicked: root.hasText ? root.clear() : field.forceActiveFocus()
    }
}
