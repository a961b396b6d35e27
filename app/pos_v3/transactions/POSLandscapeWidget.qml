import QtQuick
import QtQuick.Controls
import Vendora

// The landscape sales screen: the sales app bar over the body that the sale's state calls for.
Page {
    id: root
    required property POSTransactionsScreenController screen

    background: Rectangle { color: AppTheme.scaffoldBackground }
    header: POSLandscapeSalesAppBar { screen: root.screen }

    CustomLoadingIndicator {
        anchors.centerIn: parent
        visible: !root.screen.isLoaded && root.screen.isLoading
    }
    POSErrorWidget {
        anchors.centerIn: parent
        visible: !root.screen.isLoaded && !root.screen.isLoading && root.screen.errorText !== ""
        message: root.screen.errorText
    }
    WidgetDisabler {
        anchors.fill: parent
        visible: root.screen.isLoaded
        disabled: root.screen.isValidating
        POSMasterDataLoadedLandscapeWidget {
            anchors.fill: parent
            screen: root.screen
        }
    }
    CustomLoadingIndicator {
        anchors.centerIn: parent
        visible: root.screen.isLoaded && root.screen.isValidating
    }
}
