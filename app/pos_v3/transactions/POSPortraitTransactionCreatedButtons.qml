import QtQuick
import QtQuick.Layouts
import Vendora

// The bottom row of a sale stored but not taken by the service: submit again, or a new sale.
RowLayout {
    id: root
    required property POSTransactionsScreenController screen
    required property POSPortraitWidgetState state
    readonly property real buttonWidth: Window.width / 3.2

    spacing: 0
    Item { Layout.fillWidth: true; Layout.preferredHeight: AppTheme.buttonHeight + 2 * AppTheme.smallSpacing }
    POSButtonWidget {
        objectName: "submitButton"
        text: qsTr("submit")
        preferredWidth: root.buttonWidth
        isLoading: root.screen.isBusy
        onPressed: root.screen.submitSale()
    }
    Item { Layout.fillWidth: true }
    POSButtonWidget {
        objectName: "newButton"
        text: qsTr("new")
        color: AppTheme.secondary
        preferredWidth: root.buttonWidth
        onPressed: root.state.startNewSaleAfterCreated()
    }
    Item { Layout.fillWidth: true }
}
