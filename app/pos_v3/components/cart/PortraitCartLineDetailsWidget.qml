import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The cart-line editor as the content of a bottom sheet. Focus starts in the quantity; Enter
// saves once something changed; Escape leaves the sheet like the back action.
FocusScope {
    id: root
    objectName: "portraitLineEditor"
    required property CartLineDetailsController controller
    property bool allowRateEdit: false
    property bool online: true
    readonly property real thirdWidth: root.Window.width / 3

    implicitWidth: root.Window.width
    implicitHeight: Math.min(column.implicitHeight + 40, root.Window.height - 100)
    Keys.onReturnPressed: if (root.controller.hasChanges) root.controller.save()
    Keys.onEnterPressed: if (root.controller.hasChanges) root.controller.save()
    Component.onCompleted: quantity.field.forceActiveFocus()

    Connections {
        target: root.controller
        function onWarning(message) { warning.show(message) }
        function onExpiryNotice(message) { expiryNotice.show(message) }
    }

    Rectangle { anchors.fill: parent; color: AppTheme.surface }

    // The focused field scrolls into sight above the save button.
    AppFocusScroller {
        flickable: scroll.contentItem
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        anchors.bottomMargin: saveRow.height + 16
        contentWidth: availableWidth

        ColumnLayout {
            id: column
            x: 30
            width: scroll.availableWidth - 60
            spacing: 4

            ItemImageWidget {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: root.Window.width * 0.25
                Layout.preferredHeight: root.Window.height * 0.2
                imageUrl: root.controller.imageUrl
                online: root.online
            }
            ItemInfoWidget { Layout.fillWidth: true; title: qsTr("item_name"); value: root.controller.itemTitle }
            ItemInfoWidget { Layout.fillWidth: true; title: qsTr("item_code"); value: root.controller.itemCode }
            ItemInfoWidget { Layout.fillWidth: true; title: qsTr("item_group"); value: root.controller.itemGroupTitle }
            ItemInfoWidget { Layout.fillWidth: true; title: qsTr("available_qty"); value: root.controller.availableQtyText }
            POSQuantityWidget {
                id: quantity
                Layout.fillWidth: true
                title: qsTr("qty")
                text: root.controller.quantityText
                maxValue: root.controller.isSales ? 0 : root.controller.maxReturnQuantity
                onEdited: text => root.controller.editQuantity(text)
                onLimitReached: root.controller.tellQuantityLimit(quantity.maxValue)
            }
            Repeater {
                model: root.controller.addonTitles
                POSQuantityWidget {
                    required property int index
                    required property string modelData
                    Layout.fillWidth: true
                    title: modelData
                    text: root.controller.addonQuantityTexts[index]
                    maxValue: root.controller.addonReturnLimits[index]
                    onEdited: text => root.controller.editAddonQuantity(index, text)
                    onLimitReached: root.controller.tellQuantityLimit(maxValue)
                }
            }
            POSRateInputWidget {
                visible: root.allowRateEdit
                Layout.fillWidth: true
                text: root.controller.rateText
                currency: root.controller.currencyTitle
                onEdited: text => root.controller.editRate(text)
            }
            ItemInfoWidget {
                visible: !root.allowRateEdit
                Layout.fillWidth: true
                title: qsTr("rate")
                value: root.controller.enteredRateText
            }
            POSLineDiscountInputWidget {
                Layout.fillWidth: true
                controller: root.controller
                title: qsTr("discount")
                isEnabled: root.controller.isSales && root.allowRateEdit
            }
            UomWidget {
                visible: root.controller.isSales
                Layout.preferredWidth: root.thirdWidth
                controller: root.controller
            }
            ItemInfoWidget {
                visible: !root.controller.isSales
                title: qsTr("uom")
                value: root.controller.uomText
                preferredWidth: root.thirdWidth
            }
            RowLayout {
                spacing: 12
                TitledListWithErrorWidget {
                    Layout.preferredWidth: root.thirdWidth
                    title: qsTr("serial_number")
                    showError: root.controller.isSerialMarked
                    DropdownListWidget {
                        objectName: "serialField"
                        controller: root.controller
                        field: "serial"
                        isEnabled: root.controller.choosesBatchAndSerial && root.controller.isSerialTracked
                        text: root.controller.serialText
                    }
                }
                TitledListWithErrorWidget {
                    Layout.preferredWidth: root.thirdWidth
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
            }
            TitledListWithErrorWidget {
                Layout.preferredWidth: root.thirdWidth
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
            ItemInfoWidget { Layout.fillWidth: true; title: qsTr("warehouse"); value: "" }
        }
    }

    RowLayout {
        id: saveRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        Item { Layout.fillWidth: true }
        POSButtonWidget {
            objectName: "saveEditor"
            text: qsTr("save")
            isEnabled: root.controller.hasChanges
            color: root.controller.hasChanges ? AppTheme.primary : AppTheme.inactive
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
