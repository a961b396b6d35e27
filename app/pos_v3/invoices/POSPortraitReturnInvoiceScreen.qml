import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The portrait return: one scrolling column of customer, invoice card, cart, totals and refund;
// pulling it down starts the return over. A tapped line opens its editor in a sheet.
Item {
    id: root
    required property POSReturnInvoiceController controller
    required property var invoice

    POSReturnInvoiceStateView {
        anchors.fill: parent
        controller: root.controller
    }
    Flickable {
        id: column
        objectName: "returnColumn"
        property bool pulledFarEnough: false
        anchors.fill: parent
        contentHeight: loaded.implicitHeight + 2 * AppTheme.smallSpacing
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        onVerticalOvershootChanged: if (dragging && verticalOvershoot < -AppTheme.pullToRefreshDistance) pulledFarEnough = true
        onDraggingChanged: if (!dragging && pulledFarEnough) { pulledFarEnough = false; root.controller.startInitialize() }

        Loader {
            id: loaded
            x: AppTheme.smallSpacing
            y: AppTheme.smallSpacing
            width: column.width - 2 * AppTheme.smallSpacing
            active: root.controller.stage !== "initial"
            sourceComponent: WidgetDisabler {
                readonly property Item amountField: payment.amountFields.paidField
                implicitHeight: content.implicitHeight
                disabled: root.controller.stage !== "loaded"
                ColumnLayout {
                    id: content
                    width: parent.width
                    spacing: AppTheme.smallSpacing
                    POSReturnInvoiceDetailsWidget {
                        Layout.fillWidth: true
                        controller: root.controller
                        invoice: root.invoice
                        fillCart: false
                    }
                    POSReturnInvoicePaymentDetailsWidget {
                        id: payment
                        Layout.fillWidth: true
                        controller: root.controller
                        invoice: root.invoice
                        showTitle: false
                        showCard: false
                    }
                }
            }
        }
    }
    Connections {
        target: root.controller
        function onCashChosen() { loaded.item.amountField.forceActiveFocus() }
    }
}
