import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The sale's customer card: the prompt or the chosen customer; a tap opens the customer search.
Rectangle {
    id: root
    required property POSCustomerSelectorState state

    implicitHeight: 56
    radius: AppTheme.detailsBoxRadius
    color: AppTheme.surface

    AbstractButton {
        id: card
        objectName: "customerCard"
        anchors.fill: parent
        enabled: !root.state.hasCustomer || root.state.isChangeable
        activeFocusOnTab: true
        onClicked: root.state.showSearchDialog()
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
