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

    implicitHeight: root.model.count === 0 ? 0 : card.implicitHeight + 20
    visible: root.model.count > 0

    function share(n) { return n / 23 * (card.width - 20) }

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: 10
        implicitHeight: content.implicitHeight + 20
        radius: 10
        color: AppTheme.surface
        border.color: AppTheme.shadow
        border.width: 1

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 10
            spacing: 0

            RowLayout {
                spacing: 0
                Layout.fillWidth: true
                CartTableTitleWidget { caption: "item_name"; Layout.preferredWidth: root.landscape ? root.share(3) : 100 }
                CartTableTitleWidget { caption: "disc"; visible: root.model.showDiscount; Layout.preferredWidth: root.landscape ? root.share(3) : 60 }
                CartTableTitleWidget { caption: "qty"; Layout.preferredWidth: root.landscape ? root.share(3) : 60 }
                CartTableTitleWidget { caption: "uom"; visible: root.landscape; Layout.preferredWidth: root.share(3) }
                CartTableTitleWidget { caption: "expiry_date"; visible: root.landscape; Layout.preferredWidth: root.share(3) }
                CartTableTitleWidget { caption: "unit_price"; Layout.preferredWidth: root.landscape ? root.share(3) : 80 }
                CartTableTitleWidget { caption: "total_line"; visible: root.landscape; Layout.preferredWidth: root.share(3) }
                Item { Layout.fillWidth: true }
            }

            ListView {
                id: list
                objectName: "cartList"
                Layout.fillWidth: true
                Layout.preferredHeight: root.landscape ? Math.min(root.model.count, 5) * root.rowHeight
                                                       : root.model.displayedCount * root.rowHeight
                clip: true
                focus: true
                keyNavigationEnabled: true
                model: root.model
                currentIndex: 0
                highlightMoveDuration: 0
                highlight: Rectangle { color: AppTheme.pressedOverlay }
                Keys.onReturnPressed: root.model.tap(list.currentIndex)
                Keys.onEnterPressed: root.model.tap(list.currentIndex)
                Keys.onDeletePressed: root.model.remove(list.currentIndex)

                delegate: Item {
                    id: row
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
                    height: row.shown ? root.rowHeight : 0
                    visible: row.shown

                    HoverHandler { id: hover }
                    Rectangle { anchors.fill: parent; color: hover.hovered ? AppTheme.pressedOverlay : "transparent" }
                    TapHandler { onTapped: { list.currentIndex = row.index; root.model.tap(row.index) } }
                    Rectangle {
                        anchors.bottom: parent.bottom; anchors.left: parent.left; anchors.right: parent.right
                        anchors.leftMargin: 15; anchors.rightMargin: 15
                        height: 1; color: AppTheme.scaffoldBackground
                    }

                    RowLayout {
                        anchors.fill: parent
                        spacing: 0
                        CartLineWidget { title: row.title; subtitles: row.addonTitles; maxLines: 3; Layout.preferredWidth: root.landscape ? root.share(3) : 100 }
                        CartLineWidget { title: row.discountText; subtitles: row.addonTitles; visible: root.model.showDiscount; Layout.preferredWidth: root.landscape ? root.share(3) : 60 }
                        RowLayout {
                            Layout.preferredWidth: root.landscape ? root.share(3) : 60
                            spacing: 2
                            QuantityStepButton {
                                visible: root.landscape && root.model.hasController
                                icon: "minus_circle"
                                active: !row.serialTracked
                                onClicked: root.model.decrease(row.index)
                            }
                            CartLineWidget { title: row.quantityText; subtitles: root.landscape ? [] : row.addonQuantityTexts; Layout.fillWidth: true }
                            QuantityStepButton {
                                visible: root.landscape && root.model.hasController
                                icon: "plus_circle"
                                active: !row.serialTracked
                                onClicked: root.model.increase(row.index)
                            }
                        }
                        CartLineWidget { title: row.uom; subtitles: row.addonUnits; visible: root.landscape; Layout.preferredWidth: root.share(3) }
                        CartLineWidget { title: row.expiryDate; visible: root.landscape; Layout.preferredWidth: root.share(3) }
                        CartLineWidget {
                            title: root.landscape ? row.unitPriceText : row.rateText
                            subtitles: root.landscape ? row.addonUnitPriceTexts : row.addonRateTexts
                            Layout.preferredWidth: root.landscape ? root.share(3) : 80
                        }
                        CartLineWidget { title: row.lineTotalText; subtitles: row.addonRateTexts; visible: root.landscape; Layout.preferredWidth: root.share(3) }
                        Item {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            AbstractButton {
                                objectName: "deleteLine"
                                anchors.centerIn: parent
                                width: 30; height: 30
                                focusPolicy: Qt.NoFocus
                                contentItem: Image { source: "qrc:/Vendora/assets/pos_delete_icon.svg"; sourceSize.width: 30 }
                                onClicked: root.model.remove(row.index)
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
