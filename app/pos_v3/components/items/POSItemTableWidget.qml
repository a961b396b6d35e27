import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The item list as a table: name, price and stock per row, an info icon at the end. Arrows move
// through the rows, Enter chooses one; Up on the first row leaves the table.
FocusScope {
    id: root
    required property POSItemListController list
    signal leftAtTop()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            InvoicesTableTitleWidget { Layout.preferredWidth: root.width * 0.3; text: qsTr("item_name") }
            InvoicesTableTitleWidget { Layout.preferredWidth: root.width * 0.3; text: qsTr("unit_price") }
            InvoicesTableTitleWidget { Layout.preferredWidth: root.width * 0.3; text: qsTr("available_qty") }
            InvoicesTableTitleWidget { Layout.preferredWidth: root.width * 0.1; text: "" }
        }
        Rectangle { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 4; implicitWidth: root.Window.width * 0.6; implicitHeight: 1; color: AppTheme.dragHandle }
        ListView {
            id: rows
            objectName: "itemTable"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            focus: true
            activeFocusOnTab: true
            model: root.visible ? root.list.paging : null
            keyNavigationEnabled: true
            currentIndex: 0
            onAtYEndChanged: if (atYEnd) root.list.paging.loadMore()
            Keys.onReturnPressed: root.list.chooseAt(rows.currentIndex)
            Keys.onEnterPressed: root.list.chooseAt(rows.currentIndex)
            Keys.onUpPressed: rows.currentIndex === 0 ? root.leftAtTop() : rows.decrementCurrentIndex()
            // A search's new rows start the keyboard at the first; the old place may be past the last.
            Connections {
                target: root.list.paging
                function onModelReset() { rows.currentIndex = 0 }
            }
            delegate: Column {
                id: row
                required property var entry
                required property int index
                width: rows.width
                Rectangle {
                    width: parent.width
                    height: 48
                    color: rows.activeFocus && rows.currentIndex === row.index ? AppTheme.filledField : "transparent"
                    RowLayout {
                        anchors.fill: parent
                        spacing: 0
                        TableItemWidget { Layout.preferredWidth: root.width * 0.3; text: row.entry.title; onTapped: root.list.choose(row.entry.key) }
                        TableItemWidget { Layout.preferredWidth: root.width * 0.3; text: row.entry.priceText; onTapped: root.list.choose(row.entry.key) }
                        Item {
                            Layout.preferredWidth: root.width * 0.3
                            Layout.fillHeight: true
                            Rectangle {
                                anchors.centerIn: parent
                                visible: row.entry.quantityText !== ""
                                radius: height / 2
                                color: AppTheme.success
                                implicitWidth: stock.implicitWidth + 16
                                implicitHeight: stock.implicitHeight + 6
                                Label { id: stock; anchors.centerIn: parent; text: row.entry.quantityText; color: AppTheme.textOnPrimary; font.family: AppTheme.fontFamily; font.pixelSize: AppTheme.fontCaption }
                            }
                            TapHandler { onTapped: root.list.choose(row.entry.key) }
                        }
                        Item {
                            Layout.preferredWidth: root.width * 0.1
                            Layout.fillHeight: true
                            AbstractButton {
                                objectName: "rowInfo"
                                anchors.centerIn: parent
                                focusPolicy: Qt.NoFocus
                                implicitWidth: 28; implicitHeight: 28
                                contentItem: AppIcon { source: "qrc:/Vendora/assets/more_info.svg"; size: 20; color: AppTheme.grey }
                                onClicked: root.list.detailsRequested(row.entry.key)
                            }
                        }
                    }
                }
                Rectangle { width: parent.width; height: 1; color: AppTheme.scaffoldBackground }
            }
        }
    }
}
