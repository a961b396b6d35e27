import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The lines of the sale in progress: a scrolling table in landscape, the first five lines with an
// expand link in portrait. Arrow keys move through the lines, Enter opens one, Delete removes it.
Item {
    id: root
    required property CartTableModel model
    readonly property bool landscape: root.Window.width > root.Window.height
    readonly property real rowHeight: root.Window.height * 0.35 / 5
    readonly property var shares: root.model.showDiscount ? [3, 3, 3, 3, 3, 3, 3, 2] : [3, 3, 3, 3, 3, 3, 2]
    property alias currentIndex: list.currentIndex
    // The keys that bring the keyboard to the lines and that remove one, shown on pointing at them.
    property string focusHint
    property string deleteHint

    implicitHeight: root.model.count === 0 ? 0 : card.implicitHeight + 20
    visible: root.model.count > 0

    readonly property real tableWidth: card.width - 20
    readonly property real nameWidth: root.landscape ? root.share(3) : root.model.showDiscount ? 80 : 100
    readonly property real discountWidth: root.landscape ? root.share(3) : 60
    readonly property real quantityWidth: root.landscape ? root.share(3) : root.model.showDiscount ? 40 : 60
    // In portrait a price keeps to one line where the table has room, the delete column keeping the
    // width of its button: the currency's name alone is wider than the narrow column.
    readonly property real priceWidth: root.landscape ? root.share(3)
                                     : Math.max(root.model.showDiscount ? 60 : 80, Math.min(Math.ceil(longestPrice.advanceWidth) + 2 * root.cellPadding, root.priceRoom))
    readonly property real cellPadding: 4
    readonly property real deleteMinimumWidth: 40
    readonly property real priceRoom: root.tableWidth - root.nameWidth - root.quantityWidth - (root.model.showDiscount ? root.discountWidth : 0)
                                      - root.gridLines - root.deleteMinimumWidth
    // The portrait table's inner vertical lines, one before each column but the first.
    readonly property int gridLines: root.landscape ? 0 : root.model.showDiscount ? 4 : 3

    // An inner line of the portrait table between two columns.
    component ColumnLine: Rectangle {
        visible: !root.landscape
        width: 1
        height: parent.height
        color: AppTheme.scaffoldBackground
    }

    TextMetrics {
        id: longestPrice
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
        text: root.model.longestRateText
    }

    // The screen's shortcut for the cart lands on the lines.
    function focusLines() { list.forceActiveFocus() }

    // The keyboard's row stays on a line: the last one when the row below the lines was current.
    function keepCurrentRow() {
        if (list.count > 0 && (list.currentIndex < 0 || list.currentIndex >= list.count))
            list.currentIndex = list.currentIndex < 0 ? 0 : list.count - 1
    }

    // The landscape table's columns are shares of its width.
    function share(n) { return n / (root.model.showDiscount ? 23 : 20) * root.tableWidth }

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: 10
        implicitHeight: content.implicitHeight + 20
        radius: 10
        color: AppTheme.surface
        border.color: AppTheme.shadow
        border.width: 1
        HoverHandler { id: cardHover }
        ToolTip.text: root.focusHint
        ToolTip.visible: root.focusHint !== "" && cardHover.hovered && !list.activeFocus
        ToolTip.delay: AppTheme.hintDelay

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 10
            spacing: 0

            Row {
                objectName: "cartHeader"
                Layout.fillWidth: true
                height: 32
                CartTableTitleWidget { caption: "item_name"; width: root.nameWidth; height: parent.height }
                ColumnLine { visible: !root.landscape && root.model.showDiscount }
                CartTableTitleWidget { caption: "disc"; visible: root.model.showDiscount; width: root.discountWidth; height: parent.height }
                ColumnLine {}
                CartTableTitleWidget { caption: "qty"; width: root.quantityWidth; height: parent.height }
                CartTableTitleWidget { caption: "uom"; visible: root.landscape; width: root.share(3); height: parent.height }
                CartTableTitleWidget { caption: "expiry_date"; visible: root.landscape; width: root.share(3); height: parent.height }
                ColumnLine {}
                CartTableTitleWidget { caption: "unit_price"; width: root.priceWidth; height: parent.height }
                CartTableTitleWidget { caption: "total_line"; visible: root.landscape; width: root.share(3); height: parent.height }
                ColumnLine {}
            }

            ListView {
                id: list
                objectName: "cartList"
                Layout.fillWidth: true
                // A card stretched by its screen gives the extra height to the lines, not above them.
                Layout.fillHeight: true
                Layout.preferredHeight: root.landscape ? Math.min(root.model.count, 5) * root.rowHeight : list.contentHeight
                clip: true
                focus: true
                activeFocusOnTab: true
                keyNavigationEnabled: true
                model: root.model
                currentIndex: 0
                highlightMoveDuration: 0
                highlightResizeDuration: 0
                // The keyboard's row is ringed, and only while the keyboard is on the lines: a shade
                // would read as the pointer's row or as a line chosen for editing.
                highlight: Rectangle {
                    objectName: "cartFocusRing"
                    visible: list.activeFocus
                    color: "transparent"
                    radius: AppTheme.focusRingRadius
                    border.color: AppTheme.focusRing
                    border.width: AppTheme.focusRingWidth
                    z: 2
                }
                Keys.onReturnPressed: root.model.tap(list.currentIndex)
                Keys.onEnterPressed: root.model.tap(list.currentIndex)
                Keys.onDeletePressed: root.model.remove(list.currentIndex)
                // Lines removed or replaced may leave no current row once the list has settled.
                onCountChanged: Qt.callLater(root.keepCurrentRow)
                onActiveFocusChanged: if (list.activeFocus) root.keepCurrentRow()

                delegate: Item {
                    id: row
                    objectName: "cartRow"
                    required property int index
                    required property string title
                    required property string discountText
                    required property string quantityText
                    required property string uom
                    required property string expiryDate
                    required property string unitPriceText
                    required property string rateText
                    required property string lineTotalText
                    required property bool serialTracked
                    required property var addonTitles
                    required property var addonUnits
                    required property var addonUnitPriceTexts
                    required property var addonRateTexts
                    required property var addonQuantityTexts
                    readonly property bool shown: root.landscape || row.index < root.model.displayedCount
                    width: ListView.view.width
                    // A portrait row grows with the lines its wrapped cells take.
                    height: !row.shown ? 0 : root.landscape ? root.rowHeight : Math.max(root.rowHeight, row.cellsHeight + 2 * root.cellPadding)
                    readonly property real cellsHeight: Math.max(nameCell.implicitHeight, discountCell.implicitHeight, quantityCell.implicitHeight,
                                                                 priceCell.implicitHeight)
                    visible: row.shown

                    HoverHandler { id: hover }
                    Rectangle { anchors.fill: parent; color: hover.hovered ? AppTheme.pressedOverlay : "transparent" }
                    TapHandler { onTapped: { list.currentIndex = row.index; root.model.tap(row.index) } }
                    // Landscape rows are separated by indented dividers; portrait rows by the
                    // table's inner lines, from the header down.
                    Rectangle {
                        anchors.bottom: root.landscape ? parent.bottom : undefined
                        anchors.top: root.landscape ? undefined : parent.top
                        anchors.left: parent.left; anchors.right: parent.right
                        anchors.leftMargin: root.landscape ? 15 : 0; anchors.rightMargin: root.landscape ? 15 : 0
                        height: 1; color: AppTheme.scaffoldBackground
                    }

                    Row {
                        anchors.fill: parent
                        CartLineWidget { id: nameCell; title: row.title; subtitles: row.addonTitles; maxLines: 3; width: root.nameWidth; anchors.verticalCenter: parent.verticalCenter }
                        ColumnLine { visible: !root.landscape && root.model.showDiscount }
                        CartLineWidget { id: discountCell; title: row.discountText; subtitles: row.addonTitles; visible: root.model.showDiscount; width: root.discountWidth; anchors.verticalCenter: parent.verticalCenter }
                        ColumnLine {}
                        RowLayout {
                            id: quantityCell
                            width: root.quantityWidth
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            QuantityStepButton {
                                visible: root.landscape && root.model.hasController
                                iconName: "minus_circle"
                                active: !row.serialTracked
                                onClicked: root.model.decrease(row.index)
                            }
                            CartLineWidget { title: row.quantityText; subtitles: root.landscape ? [] : row.addonQuantityTexts; Layout.fillWidth: true }
                            QuantityStepButton {
                                visible: root.landscape && root.model.hasController
                                iconName: "plus_circle"
                                active: !row.serialTracked
                                onClicked: root.model.increase(row.index)
                            }
                        }
                        CartLineWidget {
                            title: row.uom
                            subtitles: row.addonUnits
                            visible: root.landscape
                            width: root.share(3)
                            anchors.verticalCenter: parent.verticalCenter
                            QuantityStepButton {
                                objectName: "unitButton"
                                visible: root.model.hasController
                                iconName: "weight"
                                active: !row.serialTracked
                                onClicked: root.model.openUnitQuantities(row.index)
                            }
                        }
                        CartLineWidget { title: row.expiryDate; visible: root.landscape; width: root.share(3); anchors.verticalCenter: parent.verticalCenter }
                        ColumnLine {}
                        CartLineWidget {
                            id: priceCell
                            title: root.landscape ? row.unitPriceText : row.rateText
                            subtitles: root.landscape ? row.addonUnitPriceTexts : row.addonRateTexts
                            // Amounts with the currency's name wrap rather than lose their end, and
                            // shrink where a landscape row has no room for their lines.
                            maxLines: 3
                            width: root.priceWidth
                            height: root.landscape ? root.rowHeight : implicitHeight
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        CartLineWidget {
                            title: row.lineTotalText
                            subtitles: row.addonRateTexts
                            maxLines: 3
                            visible: root.landscape
                            width: root.share(3)
                            height: root.rowHeight
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        ColumnLine {}
                        Item {
                            width: root.landscape ? root.share(2) : root.tableWidth - root.nameWidth - root.quantityWidth - root.priceWidth
                                   - (root.model.showDiscount ? root.discountWidth : 0) - root.gridLines
                            height: parent.height
                            AbstractButton {
                                objectName: "deleteLine"
                                anchors.centerIn: parent
                                width: 30; height: 30
                                focusPolicy: Qt.NoFocus
                                contentItem: Image { source: "qrc:/Vendora/assets/pos_delete_icon.svg"; sourceSize.width: 30 }
                                onClicked: root.model.remove(row.index)
                                ToolTip.text: root.deleteHint
                                ToolTip.visible: root.deleteHint !== "" && hovered
                                ToolTip.delay: AppTheme.hintDelay
                            }
                        }
                    }
                }
            }

            Label {
                visible: !root.landscape && root.model.canExpand
                Layout.alignment: Qt.AlignRight
                text: root.model.expanded ? qsTr("collapse") : qsTr("expand")
                font.underline: true
                font.bold: true
                color: AppTheme.primary
                TapHandler { onTapped: root.model.expanded = !root.model.expanded }
            }
        }
    }
}
