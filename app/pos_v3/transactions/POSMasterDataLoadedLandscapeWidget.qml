import QtQuick
import QtQuick.Layouts
import Vendora

// The two columns of the loaded sale: details panel and transaction panel.
RowLayout {
    id: root
    required property POSTransactionsScreenController screen

    spacing: 0
    POSLandscapeDetailsWidget {
        objectName: "detailsPanel"
        Layout.preferredWidth: root.width * 0.3
        Layout.fillHeight: true
        screen: root.screen
    }
    POSLandscapeTransactionDetailsWidget {
        objectName: "transactionPanel"
        Layout.preferredWidth: root.width * 0.7
        Layout.fillHeight: true
        screen: root.screen
    }
}
