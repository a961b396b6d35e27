import QtQuick
import Vendora

// The left column: checkout panel, line editor, item list or item details, as the sale calls for.
Item {
    id: root
    required property POSTransactionsScreenController screen

    POSLandscapeCheckoutWidget {
        anchors.fill: parent
        visible: root.screen.detailsContent === POSTransactionsScreenController.CheckoutPanel
        screen: root.screen
    }
    Loader {
        anchors.fill: parent
        active: root.screen.detailsContent === POSTransactionsScreenController.LineEditor && root.screen.lineEditor !== null
        sourceComponent: LandscapeCartLineDetailsWidget {
            controller: root.screen.lineEditor
            warehouse: root.screen.warehouse
            allowRateEdit: root.screen.rateEditable
            maxReturnLineQty: root.screen.maxReturnLineQty
        }
    }
    POSLandscapeItemListWidget {
        anchors.fill: parent
        visible: root.screen.detailsContent === POSTransactionsScreenController.ItemList
        screen: root.screen
    }
    Loader {
        objectName: "itemDetails"
        anchors.fill: parent
        active: root.screen.detailsContent === POSTransactionsScreenController.ItemDetails && root.screen.itemDetails !== null
        sourceComponent: ItemDetailsWidget {
            details: root.screen.itemDetails
        }
    }
}
