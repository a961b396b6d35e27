import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The buttons of the return's current stage: validate and create, then submit, then print or
// reprint; in portrait also "close", which after the submit closes with true.
RowLayout {
    id: root
    required property POSReturnInvoiceController controller
    property bool landscape: true
    readonly property string stage: root.controller.stage
    readonly property var state: root.controller.state
    readonly property real portraitWidth: Window.width / 3.2
    signal closeRequested(bool submitted)

    spacing: AppTheme.smallSpacing
    // The pressed button gives way to the next stage's, which takes the keyboard in its place.
    onStageChanged: (root.stage === "created" ? submit : root.stage === "submitted" ? printButton : null)?.forceActiveFocus(Qt.TabFocusReason)

    ReturnInvoiceButton {
        objectName: "validateButton"
        visible: root.stage === "loaded"
        preferredWidth: root.landscape ? 0 : root.portraitWidth
        Layout.fillWidth: root.landscape
        text: qsTr("validate")
        enabled: !root.controller.isValidated && root.controller.hasLines
        isLoading: root.stage === "loaded" && root.state.isValidating
        onTriggered: root.controller.startValidate()
    }
    ReturnInvoiceButton {
        objectName: "createButton"
        visible: root.stage === "loaded"
        preferredWidth: root.landscape ? 0 : root.portraitWidth
        Layout.fillWidth: root.landscape
        text: qsTr("create")
        enabled: root.controller.isValidated && (root.controller.hasLines || !root.landscape)
        isLoading: root.stage === "loaded" && root.state.isLoading
        onTriggered: root.controller.startCreate()
    }
    ReturnInvoiceButton {
        id: submit
        objectName: "submitButton"
        visible: root.stage === "created"
        Layout.fillWidth: true
        text: qsTr("submit")
        isLoading: root.stage === "created" && root.state.isLoading
        onTriggered: root.controller.startSubmit()
    }
    ReturnInvoiceButton {
        id: printButton
        objectName: "printButton"
        visible: root.stage === "submitted"
        Layout.fillWidth: true
        // Read together from the controller: the row's own copies change one after the other.
        text: root.controller.stage === "submitted" && root.controller.state.printCount > 0 ? qsTr("reprint") : qsTr("print")
        badgeCount: root.controller.stage === "submitted" ? root.controller.state.printCount : 0
        isLoading: root.stage === "submitted" && root.state.isLoading
        onTriggered: root.controller.startPrint()
    }
    ReturnInvoiceButton {
        objectName: "closeButton"
        visible: !root.landscape && root.stage !== "initial"
        preferredWidth: root.stage === "loaded" ? root.portraitWidth : 0
        Layout.fillWidth: root.stage !== "loaded"
        color: AppTheme.secondary
        text: qsTr("close")
        onTriggered: root.closeRequested(root.stage === "submitted")
    }
}
