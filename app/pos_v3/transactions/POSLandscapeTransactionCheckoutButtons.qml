import QtQuick
import QtQuick.Layouts
import Vendora

// The buttons while the payment is entered.
RowLayout {
    id: root
    required property POSTransactionsScreenController screen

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
        objectName: "editButton"
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("edit")
        hint: root.screen.shortcutHint("editSale")
        onPressed: root.screen.editSale()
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
