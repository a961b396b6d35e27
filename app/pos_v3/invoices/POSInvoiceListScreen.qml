import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The invoice search: a search field, the sort and filter buttons with the applied criteria as
// badges, and the found invoices as cards, page by page. Focus starts in the search field.
AppDirectionalScaffold {
    id: root
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    // The screen's own search over the signed-in session, unless it is given one.
    property POSInvoiceListController controller: ownController.createObject(root)

    backgroundColor: AppTheme.scaffoldBackground

    Component {
        id: ownController
        POSInvoiceListController {}
    }
    Component.onCompleted: {
        root.controller.initialize()
        searchField.forceEditorFocus()
    }
    Connections {
        target: root.controller
        function onShiftEnded() { AppRouter.closePage(root) }
    }

    header: CustomAppBar {
        title: qsTr("search_invoices")
        CloseShiftButton {
            objectName: "closeShiftButton"
            // The button has no padding of its own: keep it off the window's edge.
            Layout.leftMargin: AppTheme.spacing
            Layout.rightMargin: AppTheme.spacing
            onCloseShiftPressed: root.controller.openCloseShift()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: bar.implicitHeight + 2 * AppTheme.smallSpacing
            color: AppTheme.surface
            RowLayout {
                id: bar
                anchors.fill: parent
                anchors.margins: AppTheme.smallSpacing
                spacing: AppTheme.smallSpacing
                ListingSearchField {
                    id: searchField
                    objectName: "invoiceSearchField"
                    Layout.preferredWidth: root.landscape ? 400 : -1
                    Layout.fillWidth: !root.landscape
                    title: qsTr("basic_invoice_search_hint")
                    trim: true
                    initialText: root.controller.searchText
                    onChanged: (text) => root.controller.search(text)
                }
                ToolButton {
                    objectName: "sortButton"
                    icon.source: "qrc:/Vendora/assets/sort_icon.svg"
                    icon.color: root.controller.hasNonDefaultSort ? AppTheme.primary : AppTheme.text
                    onClicked: root.controller.openSortChoice()
                }
                ToolButton {
                    objectName: "filterButton"
                    icon.source: "qrc:/Vendora/assets/filter_icon.svg"
                    icon.color: root.controller.hasFilters ? AppTheme.primary : AppTheme.text
                    onClicked: root.controller.openFilters(root.landscape)
                }
                SearchBadges {
                    objectName: "landscapeBadges"
                    visible: root.landscape
                    Layout.fillWidth: true
                    criteria: root.controller.appliedCriteria
                    onTapped: (isSort) => isSort ? root.controller.openSortChoice() : root.controller.openFilters(root.landscape)
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: portraitBadges.implicitHeight + 2 * AppTheme.smallSpacing
            visible: !root.landscape && root.controller.appliedCriteria.length > 0
            color: AppTheme.surface
            SearchBadges {
                id: portraitBadges
                objectName: "portraitBadges"
                anchors.fill: parent
                anchors.margins: AppTheme.smallSpacing
                criteria: root.controller.appliedCriteria
                onTapped: (isSort) => isSort ? root.controller.openSortChoice() : root.controller.openFilters(root.landscape)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            POSErrorWidget {
                objectName: "invoiceListError"
                anchors.centerIn: parent
                width: parent.width - 2 * AppTheme.spacing
                visible: root.controller.error !== ""
                message: root.controller.error
            }
            ListView {
                id: list
                objectName: "invoiceList"
                property bool pulledFarEnough: false
                anchors.fill: parent
                anchors.margins: AppTheme.smallSpacing
                visible: root.controller.error === ""
                model: root.controller.paging
                spacing: AppTheme.smallSpacing
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                activeFocusOnTab: false
                onVerticalOvershootChanged: if (dragging && verticalOvershoot < -AppTheme.pullToRefreshDistance) pulledFarEnough = true
                onDraggingChanged: if (!dragging && pulledFarEnough) { pulledFarEnough = false; root.controller.startReload() }
                delegate: InvoiceCard {
                    required property var entry
                    required property int index
                    width: ListView.view.width
                    invoice: entry
                    hasReturnAction: true
                    onReturnRequested: root.controller.startReturn(entry)
                    Component.onCompleted: if (index === ListView.view.count - 1) root.controller.paging.loadMore()
                }
                footer: Item {
                    width: ListView.view.width
                    height: root.controller.paging.status === PagingController.LoadingNextPage ? 48 : 0
                    CustomLoadingIndicator {
                        anchors.centerIn: parent
                        visible: parent.height > 0
                    }
                }
            }
            CustomLoadingIndicator {
                anchors.centerIn: parent
                visible: root.controller.error === "" && root.controller.paging.status === PagingController.LoadingFirstPage
            }
            Label {
                objectName: "noInvoices"
                anchors.centerIn: parent
                visible: root.controller.error === "" && root.controller.paging.status === PagingController.NoItemsFound
                text: qsTr("no_items")
                color: AppTheme.grey
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontTitle
            }
        }
    }
}
