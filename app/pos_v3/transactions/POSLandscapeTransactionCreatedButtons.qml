import QtQuick
import QtQuick.Layouts
import Vendora

// The one button once the sale is created or submitted: a new sale at once.
RowLayout {
    id: root
    required property POSTransactionsScreenController screen

    POSButtonWidget {
        objectName: "newButton"
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("new")
        color: AppTheme.secondary
        hint: root.screen.shortcutHint("newSale")
        onPressed: root.screen.newSaleNow()
    }
}
