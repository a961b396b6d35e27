import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Picks one entry out of a list that arrives page by page: a search field, the filter button
// when there are filters, and the pages of the caller's paging controller.
FocusRequester {
    id: root
    required property PagedItemSelectorState state
    readonly property real windowHeight: Window.height
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    // The dialog hands the keyboard to the selector once it has opened; the first time, the
    // cursor goes on into the search field.
    property bool searchFocused: false

    // In landscape, Alt+S and Alt+Shift+S move the focus; answers whether the key was taken.
    function handleKey(event) {
        const target = root.landscape ? SelectorShortcuts.targetOf(event.key, event.modifiers, event.isAutoRepeat)
                                      : SelectorShortcuts.None
        if (target === SelectorShortcuts.SearchBox)
            search.field.forceActiveFocus()
        else if (target === SelectorShortcuts.FirstRow)
            root.focusFirstRow()
        return target !== SelectorShortcuts.None
    }

    // Moves the keyboard along the rows; answers whether there was a row to go to.
    function focusRow(from, step) { return SelectorShortcuts.focusRow(list, from, step) }
    // Rows shown for an earlier text are no way on: the keyboard waits in the search for those of the text typed.
    function focusFirstRow() { return root.state.rowsAnswerSearch && root.focusRow(-1, 1) }

    function focusSearch() {
        root.searchFocused = true
        search.field.forceActiveFocus()
    }

    implicitWidth: Window.width
    implicitHeight: column.implicitHeight
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true
    onActiveFocusChanged: if (root.activeFocus && !root.searchFocused && root.landscape) root.focusSearch()
    Keys.onPressed: (event) => event.accepted = root.handleKey(event)
    Keys.onReleased: (event) => event.accepted = root.handleKey(event)

    Connections {
        target: root.state
        function onCloseRequested() { AppDialogService.closeTopmost() }
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: AppTheme.smallSpacing
            SelectorSearchBox {
                id: search
                Layout.fillWidth: true
                hasText: root.state.hasSearchText
                handleKey: root.handleKey
                focusFirstRow: () => root.focusFirstRow()
                onEdited: (text) => root.state.searchText = text
                onClearRequested: root.state.clear()
            }
            ToolButton {
                objectName: "filterButton"
                visible: root.state.hasFilters
                focusPolicy: Qt.NoFocus
                icon.source: "qrc:/Vendora/assets/filter_icon.svg"
                icon.color: AppTheme.primary
                onClicked: root.state.openFilters()
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: root.state.listMinimumHeight(root.windowHeight)
            visible: list.count === 0
            CustomLoadingIndicator {
                anchors.centerIn: parent
                visible: root.state.pagingController.status === PagingController.LoadingFirstPage
            }
            Label {
                objectName: "selectorEmptyText"
                anchors.centerIn: parent
                width: parent.width - 2 * AppTheme.spacing
                visible: root.state.pagingController.status === PagingController.NoItemsFound
                         || root.state.pagingController.status === PagingController.FirstPageError
                text: root.state.pagingController.status === PagingController.NoItemsFound ? root.state.emptyText
                                                                                           : root.state.pagingController.errorText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: AppTheme.text
                font.family: AppTheme.fontFamily
                font.bold: true
                font.pixelSize: AppTheme.fontBody
            }
        }
        ListView {
            id: list
            objectName: "selectorList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(Math.max(contentHeight, root.state.listMinimumHeight(root.windowHeight)),
                                             root.state.listMaximumHeight(root.windowHeight))
            visible: count > 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.state.pagingController
            footer: CustomLoadingIndicator {
                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                visible: root.state.pagingController.status === PagingController.LoadingNextPage
                height: visible ? implicitHeight : 0
            }
            delegate: Column {
                id: row
                required property var entry
                required property int index
                readonly property alias tile: tile
                width: list.width
                Component.onCompleted: if (row.index === list.count - 1) root.state.pagingController.loadMore()
                CustomListTile {
                    id: tile
                    width: parent.width
                    dense: true
                    selected: (root.state.selectionRevision, root.state.isSelected(row.entry))
                    selectedTileColor: AppTheme.accent
                    selectedColor: AppTheme.textOnPrimary
                    focusColor: AppTheme.accent
                    // Tab stays the way to the row's own buttons.
                    Keys.onDownPressed: (event) => event.accepted = root.focusRow(row.index, 1)
                    Keys.onUpPressed: (event) => event.accepted = root.focusRow(row.index, -1)
                    onClicked: root.state.onTapSingle(row.entry)
                    leading: Loader {
                        active: root.state.leadingView.toString() !== ""
                        Component.onCompleted: if (active) setSource(root.state.leadingView, { entry: row.entry })
                    }
                    title: Label {
                        text: root.state.titleOf(row.entry)
                        color: tile.selected ? AppTheme.textOnPrimary : AppTheme.text
                        font.family: AppTheme.fontFamily
                        font.bold: true
                        font.pixelSize: AppTheme.fontBody
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                    }
                    subtitle: Label {
                        visible: root.state.hasSubtitle(row.entry)
                        text: root.state.subtitleOf(row.entry)
                        color: tile.selected ? AppTheme.textOnPrimary : AppTheme.text
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontBody
                        LayoutMirroring.enabled: !root.state.subtitleIsLeftToRight(row.entry) && AppDirectionality.isRightToLeft
                        horizontalAlignment: root.state.subtitleIsLeftToRight(row.entry) ? Text.AlignRight : Text.AlignLeft
                    }
                    trailing: Loader {
                        active: root.state.trailingView.toString() !== ""
                        Component.onCompleted: if (active) setSource(root.state.trailingView, root.state.trailingProperties(row.entry))
                    }
                }
                Rectangle {
                    x: 15
                    width: parent.width - 30
                    height: 1
                    color: AppTheme.dragHandle
                }
            }
        }
        Item { Layout.preferredHeight: 10 }
    }
}
