import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The panel that edits one cart line in place of the item area. Focus starts in the quantity;
// Enter saves once something changed, Escape leaves without writing.
FocusScope {
    id: root
    objectName: "lineEditor"
    required property CartLineDetailsController controller
    property string warehouse
    property bool allowRateEdit: false
    // The returnable quantity of the line, for any type but sales.
    property real maxReturnLineQty: 0
    readonly property int fieldColumns: root.width > 4 * (220 + 40) ? 4 : 2
    // Fields share the panel (less its margins and the scroll bar's side), which is narrower than two
    // full fields in the sales screen; read from the panel's own width, the fields stand still from the first frame.
    // Whole pixels: the layouts round positions, and half a pixel per column would end under the scroll bar.
    readonly property real fieldWidth: Math.floor(AppLayoutMetrics.columnWidth(root.width - 2 * root.margin - scroll.ScrollBar.vertical.width,
                                                                               root.fieldColumns, 40, 220))
    readonly property real margin: 16

    Keys.onEscapePressed: root.controller.cancel()
    Keys.onReturnPressed: if (root.controller.hasChanges) root.controller.save()
    Keys.onEnterPressed: if (root.controller.hasChanges) root.controller.save()
    // A serial line's quantity is fixed: its serial number is what the cashier enters first.
    Component.onCompleted: (quantity.field.enabled ? quantity.field : serial).forceActiveFocus()

    Connections {
        target: root.controller
        function onWarning(message) { warning.show(message) }
        function onExpiryNotice(message) { expiryNotice.show(message) }
    }

    Rectangle { anchors.fill: parent; color: AppTheme.surface; radius: 10 }

    // Tab reaches fields below the fold (the price): the fields scroll to show the focused one.
    AppFocusScroller {
        flickable: scroll.contentItem
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        anchors.margins: root.margin
        anchors.bottomMargin: buttons.height + 2 * root.margin
        contentWidth: availableWidth
        // The scroll bar lies over the content: keep its side clear so it never covers a control.
        rightPadding: mirrored ? 0 : ScrollBar.vertical.width
        leftPadding: mirrored ? ScrollBar.vertical.width : 0

        ColumnLayout {
            width: parent.width
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                ItemInfoWidget { title: qsTr("item_code"); value: root.controller.itemCode; preferredWidth: root.fieldWidth }
                Item { implicitWidth: 40 }
                // Gives way to the close button when the panel is narrow.
                ItemInfoWidget {
                    Layout.fillWidth: true
                    Layout.maximumWidth: root.fieldWidth
                    preferredWidth: root.fieldWidth
                    title: qsTr("item_group")
                    value: root.controller.itemGroupTitle
                }
                Item { Layout.fillWidth: true; Layout.preferredWidth: 0 }
                AbstractButton {
                    objectName: "closeEditor"
                    focusPolicy: Qt.NoFocus
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 28; implicitHeight: 28
                    contentItem: AppIcon { source: "qrc:/Vendora/assets/icons/close.svg"; size: 24 }
                    onClicked: root.controller.cancel()
                }
            }
            ItemInfoWidget { title: qsTr("item_name"); value: root.controller.itemTitle; preferredWidth: 2 * root.fieldWidth + 40 }

            GridLayout {
                columns: root.fieldColumns
                columnSpacing: 40
                rowSpacing: 4
                TitledListWithErrorWidget {
                    Layout.preferredWidth: root.fieldWidth
                    Layout.fillWidth: false
                    title: qsTr("expiry_date")
                    showError: root.controller.isBatchMarked
                    DropdownListWidget {
                        objectName: "expiryField"
                        controller: root.controller
                        field: "expiry"
                        isEnabled: root.controller.choosesBatchAndSerial && root.controller.isBatchTracked
                        text: root.controller.expiryDateText
                    }
                }
                POSQuantityWidget {
                    id: quantity
                    Layout.preferredWidth: root.fieldWidth
                    Layout.fillWidth: false
                    isReturn: !root.controller.isSales
                    maxValue: root.controller.isSales ? 0 : root.maxReturnLineQty
                    title: qsTr("qty")
                    text: root.controller.quantityText
                    isEnabled: !root.controller.isSerialTracked
                    onEdited: text => root.controller.editQuantity(text)
                    onLimitReached: root.controller.tellQuantityLimit(quantity.maxValue)
                }
                TitledListWithErrorWidget {
                    Layout.preferredWidth: root.fieldWidth
                    Layout.fillWidth: false
                    title: qsTr("batch")
                    showError: root.controller.isBatchMarked
                    DropdownListWidget {
                        objectName: "batchField"
                        controller: root.controller
                        field: "batch"
                        isEnabled: root.controller.choosesBatchAndSerial && root.controller.isBatchTracked
                        text: root.controller.batchText
                    }
                }
                UomWidget {
                    visible: root.controller.isSales
                    Layout.preferredWidth: root.fieldWidth
                    Layout.fillWidth: false
                    controller: root.controller
                    showWeightButton: true
                }
                ItemInfoWidget {
                    visible: !root.controller.isSales
                    title: qsTr("uom")
                    value: root.controller.uomText
                    preferredWidth: root.fieldWidth
                }
                ItemInfoWidget { title: qsTr("available_qty"); value: root.controller.availableQtyText; preferredWidth: root.fieldWidth }
                TitledListWithErrorWidget {
                    Layout.preferredWidth: root.fieldWidth
                    Layout.fillWidth: false
                    title: qsTr("serial_number")
                    showError: root.controller.isSerialMarked
                    DropdownListWidget {
                        id: serial
                        objectName: "serialField"
                        controller: root.controller
                        field: "serial"
                        isEnabled: root.controller.choosesBatchAndSerial && root.controller.isSerialTracked
                        text: root.controller.serialText
                    }
                }
                ItemInfoWidget { title: qsTr("warehouse"); value: root.warehouse; preferredWidth: root.fieldWidth }
            }

            GridLayout {
                columns: root.width > 3 * (220 + 40) ? 3 + root.controller.addonTitles.length : 1
                columnSpacing: 24
                POSLineDiscountInputWidget {
                    Layout.preferredWidth: 250
                    Layout.fillWidth: false
                    controller: root.controller
                    title: qsTr("discount")
                    isEnabled: root.controller.isSales && root.allowRateEdit
                }
                Repeater {
                    model: root.controller.addonTitles
                    POSQuantityWidget {
                        required property int index
                        required property string modelData
                        Layout.preferredWidth: 160
                        Layout.fillWidth: false
                        title: modelData
                        text: root.controller.addonQuantityTexts[index]
                        maxValue: root.controller.addonReturnLimits[index]
                        onEdited: text => root.controller.editAddonQuantity(index, text)
                        onLimitReached: root.controller.tellQuantityLimit(maxValue)
                    }
                }
                POSRateInputWidget {
                    visible: root.allowRateEdit
                    Layout.preferredWidth: 200
                    Layout.fillWidth: false
                    text: root.controller.rateText
                    currency: root.controller.currencyTitle
                    onEdited: text => root.controller.editRate(text)
                }
                ItemInfoWidget {
                    visible: !root.allowRateEdit
                    title: qsTr("price")
                    value: root.controller.enteredRateText
                    preferredWidth: 200
                }
            }
        }
    }

    // Below the fields, never scrolled away: the panel is shorter than its fields on a small till.
    RowLayout {
        id: buttons
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: root.margin
        Item { Layout.fillWidth: true }
        POSButtonWidget {
            objectName: "cancelEditor"
            visible: root.Window.width > root.Window.height
            text: qsTr("cancel")
            color: AppTheme.secondary
            onPressed: root.controller.cancel()
        }
        Item { Layout.fillWidth: true }
        POSButtonWidget {
            objectName: "saveEditor"
            text: qsTr("save")
            isEnabled: root.controller.hasChanges
            onPressed: root.controller.save()
        }
        Label {
            objectName: "saveHint"
            visible: text !== ""
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.leftMargin: AppTheme.smallSpacing
            Layout.rightMargin: AppTheme.smallSpacing
            text: root.controller.saveHint
            wrapMode: Text.WordWrap
            color: AppTheme.grey
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
        }
        Item { Layout.fillWidth: true; visible: root.controller.saveHint === "" }
    }

    EditorWarningPopup { id: warning; objectName: "editorWarning" }
    EditorWarningPopup { id: expiryNotice; objectName: "expiryNotice"; wantedWidth: 400 }
}
