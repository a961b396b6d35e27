import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The portrait return: one scrolling column of customer, invoice card, cart, totals and refund;
// pulling it down starts the return over. An open line's editor takes the column's place.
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
        visible: root.controller.lineEditor === null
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
    Loader {
        anchors.fill: parent
        active: root.controller.lineEditor !== null
        sourceComponent: LandscapeCartLineDetailsWidget {
            objectName: "returnLineEditor"
            controller: root.controller.lineEditor
            warehouse: root.controller.warehouse
            allowRateEdit: root.controller.allowRateEdit
            maxReturnLineQty: root.controller.maxReturnLineQty
        }
    }
}
