import QtQuick
import QtQuick.Layouts
import Vendora

// The bottom row of a submitted sale: print (reprint once printed, with the count) and a new sale
// without a question.
RowLayout {
    id: root
    required property POSTransactionsScreenController screen
    readonly property real buttonWidth: Window.width / 3.2

    spacing: 0
    Item { Layout.fillWidth: true; Layout.preferredHeight: AppTheme.buttonHeight + 2 * AppTheme.smallSpacing }
    POSButtonWidget {
        objectName: "printButton"
        text: root.screen.printLabel
        preferredWidth: root.buttonWidth
        badgeCount: root.screen.printCount
        isLoading: root.screen.isBusy
        onPressed: root.screen.printSale()
    }
    Item { Layout.fillWidth: true }
    POSButtonWidget {
        objectName: "newButton"
        text: qsTr("new")
        color: AppTheme.secondary
        preferredWidth: root.buttonWidth
        onPressed: root.screen.newSaleNow()
    }
    Item { Layout.fillWidth: true }
}
