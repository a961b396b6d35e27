import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The buttons while the sale is being built, and why checkout waits while a line is open.
Column {
    id: root
    required property POSTransactionsScreenController screen

    RowLayout {
        width: root.width
        POSButtonWidget {
            objectName: "validateButton"
            Layout.alignment: Qt.AlignHCenter
            visible: root.screen.isOnline
            text: qsTr("validate")
            isEnabled: root.screen.validateEnabled
            isLoading: root.screen.isValidating
            hint: root.screen.shortcutHint("validate")
            onPressed: root.screen.validate()
        }
        POSButtonWidget {
            objectName: "checkoutButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("POS_checkout_landscape")
            isEnabled: root.screen.checkoutEnabled
            isLoading: root.screen.isLoading
            hint: root.screen.shortcutHint("checkout")
            onPressed: root.screen.startCheckout()
        }
        POSLandscapeHoldTransactionButton {
            Layout.alignment: Qt.AlignHCenter
            visible: root.screen.isSales
        }
        POSButtonWidget {
            objectName: "newButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("new")
            color: AppTheme.secondary
            hint: root.screen.shortcutHint("newSale")
            onPressed: root.screen.newSale()
        }
    }
    Label {
        objectName: "checkoutHint"
        width: root.width
        visible: root.screen.lineEditor !== null
        text: qsTr("checkout_after_line_edit")
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: AppTheme.grey
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
}
