import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The search field at the head of the item list; the list searches once the typing pauses.
Rectangle {
    id: root
    required property POSItemListController list
    property alias field: input
    // The keys that bring the cursor here, shown while the pointer rests on the field.
    property string hint

    implicitHeight: 50
    radius: 10
    color: AppTheme.surface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        TextField {
            id: input
            objectName: "itemSearchField"
            Layout.fillWidth: true
            text: root.list.searchText
            placeholderText: qsTr("search")
            // The box is the field's frame; the underline shows where the keyboard is.
            background: AppUnderline { y: parent.height - height; visible: focused; focused: input.activeFocus }
            font.family: AppTheme.fontFamily
            onTextEdited: root.list.searchText = input.text
            onAccepted: root.list.submit()
            ToolTip.text: root.hint
            ToolTip.visible: root.hint !== "" && input.hovered
            ToolTip.delay: AppTheme.hintDelay
        }
        AbstractButton {
            objectName: "searchFieldIcon"
            implicitWidth: 36
            implicitHeight: 36
            focusPolicy: Qt.NoFocus
            contentItem: AppIcon {
                source: root.list.hasText ? "qrc:/Vendora/assets/icons/close.svg" : "qrc:/Vendora/assets/icons/search.svg"
                size: 22
            }
            onClicked: root.list.hasText ? root.list.clearSearch() : root.list.filterItems(input.text)
        }
    }
}
