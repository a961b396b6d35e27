import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The counted amount of each payment method, then the counted and expected totals.
ColumnLayout {
    id: root
    required property POSCloseShiftController controller
    // The row whose amounts page was opened last, the first at the start: the keyboard starts there
    // once the rows are in, and comes back there.
    property int openedIndex: 0

    spacing: AppTheme.spacing

    function focusOpenedRow() {
        const row = rows.itemAt(root.openedIndex)
        if (!row)
            return
        row.tile.forceActiveFocus()
        // The page's scope may have given the row its focus back already, unmarked: mark it as the keyboard's.
        row.tile.focusReason = Qt.TabFocusReason
    }

    POSCardWidget {
        objectName: "closingAmountsCard"
        Layout.fillWidth: true

        Repeater {
            id: rows
            model: root.controller.amounts
            onItemAdded: (index) => { if (index === root.openedIndex) root.focusOpenedRow() }

            POSListTileWidget {
                required property var modelData
                required property int index
                objectName: "closingAmount_" + modelData.id
                width: parent.width
                title: modelData.title
                subtitle: root.controller.amountText(modelData.closingAmount)
                onTapped: {
                    root.openedIndex = index
                    root.controller.openAmounts(index)
                }
            }
        }
    }
    POSCardWidget {
        Layout.fillWidth: true

        POSAmountWidget {
            objectName: "grandTotal"
            width: parent.width
            isStatic: true
            title: qsTr("grand_total")
            field.text: root.controller.grandTotalText
        }
        POSAmountWidget {
            objectName: "expectedGrandTotal"
            width: parent.width
            isStatic: true
            title: qsTr("expected_grand_total")
            field.text: root.controller.expectedGrandTotalText
        }
        POSAmountWidget {
            objectName: "totalSoldItems"
            width: parent.width
            isStatic: true
            title: qsTr("total_sold_items")
            field.text: root.controller.totalSoldItemsText
        }
    }
    Label {
        objectName: "unsentNote"
        Layout.fillWidth: true
        visible: text !== ""
        text: root.controller.unsentNote
        wrapMode: Text.Wrap
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
    Item {
        Layout.preferredHeight: Qt.inputMethod.keyboardRectangle.height + 80
    }
}
