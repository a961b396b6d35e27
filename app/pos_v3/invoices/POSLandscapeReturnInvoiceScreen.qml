import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The landscape return: the refund panel (or the open line's editor) at the start, 35 % wide,
// and the customer, cart and totals beside it; the button row stays live in every stage.
Item {
    id: root
    required property POSReturnInvoiceController controller
    required property var invoice

    POSReturnInvoiceStateView {
        anchors.fill: parent
        controller: root.controller
    }
    Loader {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: notice.top
        anchors.margins: AppTheme.smallSpacing
        active: root.controller.stage !== "initial"
        sourceComponent: loadedView
    }
    // Under both panels, outside their layouts: its wrapped height never feeds back into them.
    POSSendNotice {
        id: notice
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: visible ? AppTheme.smallSpacing : 0
        height: implicitHeight
        text: root.controller.sendNotice
    }
    Component {
        id: loadedView
        RowLayout {
            readonly property bool blocked: root.controller.stage !== "loaded" || root.controller.state.isValidating
            spacing: AppTheme.smallSpacing
            // The return opens with the keyboard on its lines, the first thing the cashier changes.
            Component.onCompleted: details.focusLines()

            ColumnLayout {
                Layout.preferredWidth: root.width * 0.35
                Layout.maximumWidth: root.width * 0.35
                Layout.fillHeight: true
                spacing: AppTheme.smallSpacing
                Loader {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    active: root.controller.lineEditor !== null
                    visible: active
                    sourceComponent: LandscapeCartLineDetailsWidget {
                        objectName: "returnLineEditor"
                        controller: root.controller.lineEditor
                        warehouse: root.controller.warehouse
                        allowRateEdit: root.controller.allowRateEdit
                        maxReturnLineQty: root.controller.maxReturnLineQty
                    }
                }
                WidgetDisabler {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: root.controller.lineEditor === null
                    disabled: parent.parent.blocked
                    Flickable {
                        id: paymentPanel
                        anchors.fill: parent
                        contentHeight: payment.implicitHeight
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        POSReturnInvoicePaymentDetailsWidget {
                            id: payment
                            width: paymentPanel.width
                            controller: root.controller
                            invoice: root.invoice
                        }
                    }
                }
                POSReturnInvoiceButtonRow {
                    Layout.fillWidth: true
                    visible: root.controller.lineEditor === null
                    controller: root.controller
                    landscape: true
                }
            }
            WidgetDisabler {
                Layout.fillWidth: true
                Layout.fillHeight: true
                disabled: parent.blocked
                POSReturnInvoiceDetailsWidget {
                    id: details
                    anchors.fill: parent
                    controller: root.controller
                }
            }
            // The closed line editor took the keyboard with it: back to the lines it was opened from.
            Connections {
                target: root.controller
                function onSelectedLineChanged() { if (root.controller.lineEditor === null) details.focusLines() }
            }
        }
    }
}
