import QtQuick
import Vendora

// Shown when the submission failed: submits the stored sale again.
Item {
    id: root
    required property POSTransactionsScreenController screen

    implicitWidth: root.Window.width * 0.4 / 3
    implicitHeight: submit.implicitHeight
    POSButtonWidget {
        id: submit
        objectName: "submitButton"
        anchors.centerIn: parent
        focus: true
        text: qsTr("submit")
        isLoading: root.screen.isBusy
        onPressed: root.screen.submitSale()
    }
}
