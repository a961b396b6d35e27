import QtQuick
import QtQuick.Controls
import Vendora

// What a return layout shows before the invoice is loaded: the spinner, or why it failed.
Item {
    id: root
    required property POSReturnInvoiceController controller
    readonly property bool isInitial: root.controller.stage === "initial"

    visible: root.isInitial
    CustomLoadingIndicator {
        anchors.centerIn: parent
        visible: root.isInitial && root.controller.state.isLoading
    }
    POSErrorWidget {
        objectName: "returnError"
        anchors.centerIn: parent
        width: parent.width - 2 * AppTheme.spacing
        visible: root.isInitial && !root.controller.state.isLoading && root.controller.state.errorText !== ""
        message: root.isInitial ? root.controller.state.errorText : ""
    }
}
