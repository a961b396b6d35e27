import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Receipts of the cashier's entries that the service took when no screen waited for the answer,
// with the button that prints the oldest; nothing while none waits.
Rectangle {
    id: root
    required property POSPaymentEntryController controller

    objectName: "waitingReceipts"
    visible: root.controller.waitingReceiptsText !== ""
    implicitHeight: visible ? row.implicitHeight + 2 * AppTheme.smallSpacing : 0
    radius: AppTheme.detailsBoxRadius
    color: AppTheme.primaryPale
    border.color: AppTheme.primary

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: AppTheme.smallSpacing
        spacing: AppTheme.smallSpacing
        Label {
            Layout.fillWidth: true
            text: root.controller.waitingReceiptsText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
            color: AppTheme.text
        }
        POSButtonWidget {
            objectName: "printWaitingReceipt"
            text: qsTr("print")
            isLoading: root.controller.printingWaitingReceipt
            onPressed: root.controller.printWaiting()
        }
    }
}
