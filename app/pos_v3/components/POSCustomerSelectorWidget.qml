import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The sale's customer: the card with the prompt or the chosen customer (a tap opens the customer
// search), then the details button and the add button of the customer form.
// The row lies in a plain item: a layout nested straight in another one is not laid out again when a
// button shows up at the same width, and the details button would be drawn over the card.
Item {
    id: root
    required property POSCustomerSelectorState state
    // The keys of the search, the details and the new-customer form, shown on pointing at them.
    property string searchHint
    property string detailsHint
    property string addHint

    implicitWidth: row.implicitWidth
    implicitHeight: 56
    onWidthChanged: root.state.refreshLayout()

    component PickerButton: ToolButton {
        id: button
        property string hint
        ToolTip.text: button.hint
        ToolTip.visible: button.hint !== "" && (button.hovered || button.visualFocus)
        ToolTip.delay: AppTheme.hintDelay
        enabled: false
        opacity: enabled ? 1 : 0.5
        icon.color: AppTheme.primary
        icon.width: 28
        icon.height: 28
        Keys.onReturnPressed: button.clicked()
        Keys.onEnterPressed: button.clicked()
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: AppTheme.smallSpacing

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: AppTheme.detailsBoxRadius
            color: AppTheme.surface

            AbstractButton {
                id: card
                objectName: "customerCard"
                anchors.fill: parent
                enabled: !root.state.hasCustomer || root.state.isChangeable
                activeFocusOnTab: true
                onClicked: root.state.showSearchDialog()
                ToolTip.text: root.searchHint
                ToolTip.visible: root.searchHint !== "" && (card.hovered || card.visualFocus)
                ToolTip.delay: AppTheme.hintDelay
                Keys.onReturnPressed: root.state.showSearchDialog()
                Keys.onEnterPressed: root.state.showSearchDialog()
                background: Rectangle {
                    color: "transparent"
                    radius: AppTheme.detailsBoxRadius
                    border.width: card.activeFocus ? AppTheme.focusRingWidth : 0
                    border.color: AppTheme.focusRing
                }
                contentItem: RowLayout {
                    spacing: AppTheme.smallSpacing
                    Item { Layout.preferredWidth: AppTheme.smallSpacing }
                    CustomerListItemPhotoWidget {
                        visible: root.state.hasCustomer
                        title: root.state.customerTitle
                        picturePath: root.state.customerPicture
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: root.state.hasCustomer ? root.state.customerTitle : qsTr("customers")
                        color: root.state.hasCustomer ? AppTheme.primary : AppTheme.text
                        font.family: AppTheme.fontFamily
                        font.bold: root.state.hasCustomer
                        font.pixelSize: AppTheme.fontBody
                        elide: Text.ElideRight
                    }
                    AppIcon {
                        visible: !root.state.hasCustomer
                        source: "qrc:/Vendora/assets/icons/arrow_down.svg"
                        color: AppTheme.grey
                    }
                    ToolButton {
                        objectName: "clearCustomer"
                        visible: root.state.hasCustomer && root.state.isChangeable
                        icon.source: "qrc:/Vendora/assets/icons/close.svg"
                        icon.color: AppTheme.grey
                        onClicked: root.state.clearCustomer()
                    }
                }
            }
        }
        PickerButton {
            objectName: "customerDetails"
            visible: root.state.hasDetailsButton
            enabled: root.state.hasCustomer
            icon.source: "qrc:/Vendora/assets/icons/info.svg"
            hint: root.detailsHint
            onClicked: root.state.showChosenCustomerDetails()
        }
        PickerButton {
            objectName: "addCustomer"
            visible: root.state.hasAddButton
            enabled: root.state.isCreateCustomerEnabled
            icon.source: "qrc:/Vendora/assets/icons/plus_circle.svg"
            hint: root.addHint
            onClicked: root.state.addCustomer()
        }
    }
}
