import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// One server-described listing: the search field when the listing has one, the hint, and the rows
// as an endless list drawn by the owner's row view (given itemId, displayValues, values, links,
// index and controller).
Item {
    id: root
    required property ListingController controller
    property url rowSource
    property string searchHint
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    readonly property bool loaded: root.controller.state === ListingController.LoadedMetaData
                                   || root.controller.state === ListingController.LoadedItems
    readonly property ListingSearchField searchField: search

    Component.onCompleted: root.controller.reinitialize()

    ColumnLayout {
        anchors.fill: parent
        spacing: AppTheme.smallSpacing
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: search.visible ? search.implicitHeight + AppTheme.spacing : 0
            color: AppTheme.surface
            ListingSearchField {
                id: search
                objectName: "listingSearchField"
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: AppTheme.smallSpacing
                // A quarter of the window, also when the listing sits in a narrower pop-up.
                width: root.landscape ? Math.min(root.Window.width / 4, parent.width - 2 * AppTheme.smallSpacing)
                                      : parent.width - 2 * AppTheme.smallSpacing
                visible: root.loaded && root.controller.hasSearch
                title: root.controller.searchTitle
                trim: true
                initialText: root.controller.searchText
                searchColor: AppTheme.text
                focusFirstRow: () => SelectorShortcuts.focusRow(list, -1, 1)
                onChanged: (text) => root.controller.search(text)
            }
        }
        ListingSearchHintWidget {
            objectName: "listingSearchHint"
            Layout.fillWidth: true
            Layout.leftMargin: AppTheme.spacing
            Layout.rightMargin: AppTheme.spacing
            visible: root.loaded && root.searchHint !== ""
            hint: root.searchHint
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                objectName: "listingPlaceholders"
                anchors.fill: parent
                visible: root.controller.isLoading
                spacing: AppTheme.smallSpacing
                Repeater {
                    model: 10
                    delegate: Row {
                        spacing: AppTheme.spacing
                        leftPadding: AppTheme.spacing
                        Rectangle { width: 36; height: 36; radius: 18; color: AppTheme.dragHandle }
                        Column {
                            spacing: 6
                            anchors.verticalCenter: parent.verticalCenter
                            Rectangle { width: root.width * 0.5; height: 12; radius: 4; color: AppTheme.scaffoldBackground }
                            Rectangle { width: root.width * 0.3; height: 10; radius: 4; color: AppTheme.dragHandle }
                        }
                    }
                }
            }
            Column {
                objectName: "listingEmpty"
                anchors.centerIn: parent
                visible: !root.controller.isLoading && root.controller.state === ListingController.LoadedItems && list.count === 0
                spacing: AppTheme.smallSpacing
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: "qrc:/Vendora/assets/no_items_image.svg"
                    sourceSize: Qt.size(AppTheme.emptyImageSize, AppTheme.emptyImageSize)
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("no_items")
                    color: AppTheme.text
                    font.family: AppTheme.fontFamily
                    font.bold: true
                    font.pixelSize: AppTheme.fontBody
                }
            }
            Column {
                objectName: "listingError"
                anchors.centerIn: parent
                width: parent.width - 2 * AppTheme.spacing
                visible: !root.controller.isLoading && root.controller.state === ListingController.Error
                spacing: AppTheme.smallSpacing
                Label {
                    width: parent.width
                    text: root.controller.errorMessage
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: AppTheme.text
                    font.family: AppTheme.fontFamily
                    font.bold: true
                    font.pixelSize: AppTheme.fontCaption
                }
                ToolButton {
                    objectName: "listingRefresh"
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon.source: "qrc:/Vendora/assets/icons/refresh.svg"
                    icon.color: AppTheme.accent
                    icon.width: 40
                    icon.height: 40
                    onClicked: root.controller.reinitialize()
                }
            }
            ListView {
                id: list
                objectName: "listingList"
                anchors.fill: parent
                visible: !root.controller.isLoading && root.controller.state === ListingController.LoadedItems && count > 0
                clip: true
                model: root.controller.items
                onVerticalOvershootChanged: if (verticalOvershoot < -80 && !root.controller.isLoading) root.controller.reinitialize()
                footer: CustomLoadingIndicator {
                    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                    visible: root.controller.isLoadingMore
                    height: visible ? implicitHeight : 0
                }
                delegate: Loader {
                    id: row
                    required property int index
                    required property string itemId
                    required property var displayValues
                    required property var values
                    required property var links
                    // The row the owner's view draws takes the keyboard; Down and Up step along the rows.
                    readonly property Item tile: row.item
                    width: list.width
                    Keys.onDownPressed: (event) => event.accepted = SelectorShortcuts.focusRow(list, row.index, 1)
                    Keys.onUpPressed: (event) => event.accepted = SelectorShortcuts.focusRow(list, row.index, -1)
                    Component.onCompleted: {
                        setSource(root.rowSource, { itemId: row.itemId, displayValues: row.displayValues, values: row.values,
                                                    links: row.links, index: row.index, controller: root.controller })
                        if (row.index === list.count - 1)
                            root.controller.onLastRowBuilt()
                    }
                }
            }
        }
    }
}
