import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The item search and its results, as a grid of cards or a table. Focus starts in the search
// field; Down moves into the results, arrows move through them and Enter chooses one.
ColumnLayout {
    id: root
    required property POSItemListController list
    readonly property bool landscape: root.Window.width > root.Window.height
    property alias searchField: search.field
    property alias searchHint: search.hint
    readonly property Item results: root.list.isListView ? table : grid

    spacing: 8
    Component.onCompleted: {
        search.field.forceActiveFocus()
        root.list.loadLookups()
    }

    component HeaderIcon: AbstractButton {
        id: headerIcon
        property string iconName
        property bool highlighted: false
        implicitWidth: 40; implicitHeight: 40
        focusPolicy: Qt.StrongFocus
        background: Rectangle {
            radius: width / 2
            color: headerIcon.highlighted ? AppTheme.primary : (headerIcon.activeFocus ? AppTheme.pressedOverlay : "transparent")
        }
        contentItem: AppIcon {
            source: "qrc:/Vendora/assets/icons/" + headerIcon.iconName + ".svg"
            size: 22
            color: headerIcon.highlighted ? AppTheme.textOnPrimary : (headerIcon.enabled ? AppTheme.primary : AppTheme.inactive)
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 4
        // A quarter of the window in landscape where the panel has room, less where it has not.
        POSSearchFieldWidget {
            id: search
            list: root.list
            Layout.fillWidth: true
            Layout.maximumWidth: root.landscape ? root.Window.width * 0.25 : Number.POSITIVE_INFINITY
            field.Keys.onDownPressed: root.results.forceActiveFocus()
        }
        HeaderIcon { objectName: "advancedFilter"; iconName: "filter"; onClicked: root.list.openAdvancedSearch() }
        HeaderIcon { objectName: "clearFilter"; iconName: "filter_off"; onClicked: root.list.clearFilters() }
        HeaderIcon {
            objectName: "scanButton"
            visible: root.list.showScanButton
            iconName: "scanner"
            contentItem.rotation: 90
            onClicked: root.list.openScanner()
        }
    }
    Label {
        objectName: "catalogueNote"
        Layout.fillWidth: true
        visible: root.list.catalogueNote !== ""
        text: root.list.catalogueNote
        wrapMode: Text.WordWrap
        font.family: AppTheme.fontFamily
        color: AppTheme.grey
    }
    // The landscape list controls take a line of their own: the panel is too narrow for one row.
    RowLayout {
        Layout.fillWidth: true
        visible: root.landscape
        spacing: 4
        Item { Layout.fillWidth: true }
        Switch {
            id: autoAdd
            objectName: "autoAdd"
            checked: root.list.autoAdd
            onToggled: root.list.autoAdd = checked
            // The style's knob is white and seen only through its shadow, which a software-drawn
            // screen leaves out: this one carries its own outline.
            indicator: Item {
                implicitWidth: 38
                implicitHeight: 32
                x: autoAdd.leftPadding + (autoAdd.availableWidth - width) / 2
                y: autoAdd.topPadding + (autoAdd.availableHeight - height) / 2
                Rectangle {
                    width: parent.width
                    height: 14
                    radius: height / 2
                    y: (parent.height - height) / 2
                    color: autoAdd.checked ? AppTheme.primaryPale : AppTheme.inactive
                }
                Rectangle {
                    objectName: "autoAddKnob"
                    width: 20
                    height: 20
                    radius: width / 2
                    x: Math.max(0, Math.min(parent.width - width, autoAdd.visualPosition * parent.width - width / 2))
                    y: (parent.height - height) / 2
                    color: autoAdd.checked ? AppTheme.primary : AppTheme.surface
                    border.width: AppTheme.focusRingWidth
                    border.color: autoAdd.visualFocus ? AppTheme.focusRing : (autoAdd.checked ? AppTheme.primary : AppTheme.grey)
                }
            }
        }
        AppIcon { source: "qrc:/Vendora/assets/icons/repeat.svg"; size: 22; color: AppTheme.grey }
        HeaderIcon {
            objectName: "listButton"
            iconName: "list"
            highlighted: root.list.isListView
            onClicked: root.list.extrasEnabled ? AppDialogService.showTopToast(AppToastModel.Neutral, qsTr("under_construction"), 5)
                                               : root.list.isListView = true
        }
        HeaderIcon {
            objectName: "gridButton"
            iconName: "grid"
            highlighted: !root.list.isListView
            onClicked: root.list.isListView = false
        }
    }

    GridView {
        id: grid
        objectName: "itemGrid"
        visible: !root.list.isListView
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        // The short portrait list scrolls only where the screen gives it less than its cards' height.
        interactive: !root.list.limited || root.landscape || contentHeight > height + 1
        model: root.list.isListView ? null : root.list.paging
        cellWidth: width / 2
        // The card's shape, unless a narrow column would leave its lines no room.
        cellHeight: Math.max(cellWidth / (root.landscape ? 1.3 : 1.25), 150)
        activeFocusOnTab: true
        keyNavigationEnabled: true
        currentIndex: 0
        onAtYEndChanged: if (atYEnd) root.list.paging.loadMore()
        Keys.onReturnPressed: root.list.chooseAt(grid.currentIndex)
        Keys.onEnterPressed: root.list.chooseAt(grid.currentIndex)
        onActiveFocusChanged: if (activeFocus && currentIndex < 0) currentIndex = 0
        Keys.onUpPressed: grid.currentIndex < 2 ? search.field.forceActiveFocus() : grid.moveCurrentIndexUp()
        // A search's new cards start the keyboard at the first; the old place may be past the last.
        Connections {
            target: root.list.paging
            function onModelReset() { grid.currentIndex = 0 }
        }
        delegate: Item {
            objectName: "itemCard"
            required property var entry
            required property int index
            width: grid.cellWidth
            height: grid.cellHeight
            POSItemWidget {
                anchors.fill: parent
                anchors.margins: 6
                entry: parent.entry
                landscapeForm: root.landscape
                online: root.list.online
                extrasEnabled: root.list.extrasEnabled
                focusPolicy: Qt.NoFocus
                current: grid.activeFocus && grid.currentIndex === parent.index
                onChosen: root.list.choose(parent.entry.key)
                onDetailsRequested: root.list.detailsRequested(parent.entry.key)
                onStockRequested: root.list.showStock(parent.entry.key)
                onAlternativesRequested: root.list.openItemMenu(parent.entry.key)
            }
        }
    }

    // A search that finds nothing says so over the results, grid or table.
    Label {
        objectName: "noResults"
        parent: root.results
        anchors.centerIn: parent
        visible: root.list.paging.status === PagingController.NoItemsFound
        text: root.list.isFiltered ? qsTr("no_results") : qsTr("no_items")
        font.family: AppTheme.fontFamily
        color: AppTheme.grey
    }

    POSItemTableWidget {
        id: table
        visible: root.list.isListView
        Layout.fillWidth: true
        Layout.fillHeight: true
        list: root.list
        onLeftAtTop: search.field.forceActiveFocus()
    }
    AppLinkButton {
        objectName: "seeAll"
        visible: root.list.limited
        Layout.alignment: Qt.AlignRight
        text: qsTr("see_all")
        onClicked: root.list.openFullView()
    }
}
