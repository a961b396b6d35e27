import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The stock of one item in the other warehouses: the table once the service answered, its
// message when it did not, the loading indicator meanwhile.
Item {
    id: root
    required property ItemStockController controller

    implicitWidth: root.Window.width
    implicitHeight: root.Window.height / 2

    ItemStockDataLoadedWidget {
        anchors.fill: parent
        anchors.margins: 16
        visible: root.controller.isLoaded
        rows: root.controller.rows
    }
    POSErrorWidget {
        anchors.centerIn: parent
        visible: root.controller.isError
        message: root.controller.errorMessage
    }
    CustomLoadingIndicator {
        anchors.centerIn: parent
        visible: !root.controller.isLoaded && !root.controller.isError && root.controller.isLoading
    }
}
