import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The item search and grid of the sales screens. Focus starts in the search field; Down moves
// into the grid, arrows move through it and Enter chooses the card.
ColumnLayout {
    id: root
    required property POSItemListController list
    readonly property bool landscape: root.Window.width > root.Window.height
    property alias searchField: search.field

    spacing: 8
    Component.onCompleted: search.field.forceActiveFocus()

    POSSearchFieldWidget {
        id: search
        list: root.list
        Layout.fillWidth: !root.landscape
        Layout.preferredWidth: root.landscape ? root.Window.width * 0.25 : -1
        field.Keys.onDownPressed: grid.forceActiveFocus()
    }

    GridView {
        id: grid
        objectName: "itemGrid"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        interactive: !root.list.limited || root.landscape
        model: root.list.paging
        cellWidth: width / 2
        cellHeight: cellWidth / (root.landscape ? 1.3 : 1.25)
        keyNavigationEnabled: true
        currentIndex: 0
        onAtYEndChanged: if (atYEnd) root.list.paging.loadMore()
        Keys.onReturnPressed: root.list.chooseAt(grid.currentIndex)
        Keys.onEnterPressed: root.list.chooseAt(grid.currentIndex)
        onActiveFocusChanged: if (activeFocus && currentIndex < 0) currentIndex = 0
        Keys.onUpPressed: grid.currentIndex < 2 ? search.field.forceActiveFocus() : grid.moveCurrentIndexUp()
        delegate: Item {
            required property var entry
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight
            POSItemWidget {
                anchors.fill: parent
                anchors.margins: 6
                entry: parent.entry
                focusPolicy: Qt.NoFocus
                current: grid.activeFocus && grid.currentIndex === parent.index
                onChosen: root.list.choose(parent.entry.key)
                onDetailsRequested: root.list.detailsRequested(parent.entry.key)
            }
        }
    }
}
