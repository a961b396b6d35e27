import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A searchable single-choice list of records or texts: the chosen entries first and highlighted.
FocusRequester {
    id: root
    required property GenericItemSelectorWidgetState state
    readonly property real windowHeight: Window.height
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    // The dialog hands the keyboard to the selector once it has opened; the first time, the
    // cursor goes on into the search field.
    property bool searchFocused: false

    // Alt+S and Alt+Shift+S move the focus; answers whether the key was taken.
    function handleKey(event) {
        const target = SelectorShortcuts.targetOf(event.key, event.modifiers, event.isAutoRepeat)
        if (target === SelectorShortcuts.SearchBox)
            search.field.forceActiveFocus()
        else if (target === SelectorShortcuts.FirstRow)
            root.focusRow(-1, 1)
        return target !== SelectorShortcuts.None
    }

    // Moves the keyboard along the rows; answers whether there was a row to go to.
    function focusRow(from, step) { return SelectorShortcuts.focusRow(list, from, step) }

    function focusSearch() {
        root.searchFocused = true
        search.field.forceActiveFocus()
    }

    implicitWidth: Window.width
    implicitHeight: column.implicitHeight
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true
    onActiveFocusChanged: {
        if (!root.activeFocus || root.searchFocused)
            return
        if (root.state.isSearchable && root.landscape)
            root.focusSearch()
        // A list without search starts on its first row, the chosen one when there is one.
        else if (!root.state.isSearchable && list.count > 0)
            list.itemAtIndex(0).tile.forceActiveFocus(Qt.TabFocusReason)
    }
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
        SelectorSearchBox {
            id: search
            Layout.fillWidth: true
            Layout.margins: AppTheme.smallSpacing
            visible: root.state.isSearchable
            hasText: search.field.text.trim() !== ""
            handleKey: root.handleKey
            focusFirstRow: () => root.focusRow(-1, 1)
            onEdited: (text) => root.state.onFilterUpdate(text)
            onClearRequested: root.state.onFilterUpdate("")
        }
        Loader {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(implicitHeight, root.state.listMinimumHeight(root.windowHeight))
            active: !root.state.hasItems
            visible: active
            Component.onCompleted: if (active) setSource(root.state.emptyView, root.state.emptyViewProperties)
        }
        Loader {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(implicitHeight, root.state.listMinimumHeight(root.windowHeight))
            active: root.state.hasItems && root.state.filteredItems.length === 0 && root.state.noResultView.toString() !== ""
            visible: active
            onActiveChanged: if (active) setSource(root.state.noResultView, root.state.noResultViewProperties)
            Component.onCompleted: if (active) setSource(root.state.noResultView, root.state.noResultViewProperties)
        }
        ListView {
            id: list
            objectName: "selectorList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(Math.max(contentHeight, root.state.listMinimumHeight(root.windowHeight)),
                                             root.state.listMaximumHeight(root.windowHeight))
            visible: root.state.hasItems && count > 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.state.filteredItems
            delegate: Column {
                id: row
                required property var modelData
                required property int index
                readonly property alias tile: tile
                width: list.width
                CustomListTile {
                    id: tile
                    width: parent.width
                    dense: true
                    contentPaddingStart: 20
                    contentPaddingEnd: 20
                    selected: (root.state.initialItems, root.state.isSelected(row.modelData))
                    selectedTileColor: AppTheme.accent
                    selectedColor: AppTheme.textOnPrimary
                    focusColor: AppTheme.accent
                    Keys.onPressed: (event) => event.accepted = root.focusRow(row.index, SelectorShortcuts.rowStep(event.key, event.modifiers))
                    onClicked: root.state.onTapSingle(row.modelData)
                    title: Label {
                        text: root.state.titleOf(row.modelData)
                        color: tile.selected ? AppTheme.textOnPrimary : AppTheme.text
                        font.family: AppTheme.fontFamily
                        font.bold: true
                        font.pixelSize: AppTheme.fontBody
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                    }
                    subtitle: Label {
                        visible: text !== ""
                        topPadding: 4
                        text: root.state.subtitleOf(row.modelData)
                        color: tile.selected ? AppTheme.textOnPrimary : AppTheme.text
                        font.family: AppTheme.fontFamily
                        font.weight: Font.Medium
                        font.pixelSize: AppTheme.fontBody
                        LayoutMirroring.enabled: false
                        horizontalAlignment: AppDirectionality.isArabicSelected ? Text.AlignRight : Text.AlignLeft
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
