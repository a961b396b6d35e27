import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Landscape body: the payment details at the start (60 %), the customer and invoices at the end.
// The grid places each part by row and column, so their order here is the Tab order: the customer
// and the mode, the fields the cashier types, then the invoices, submit and "new".
Item {
    id: root
    required property POSPaymentEntryController controller
    readonly property var entry: root.controller.state
    readonly property bool submitted: root.controller.stateName === "submitted"
    // The entry went and its answer is unknown: it stays as it went.
    readonly property bool locked: root.controller.entryLocked
    readonly property bool loaded: root.controller.stateName !== "initial"
    readonly property bool waitsForCustomer: root.loaded && !root.entry.hasCustomer

    GridLayout {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: waitingReceipts.top
        anchors.margins: AppTheme.smallSpacing
        visible: root.loaded
        columns: 2
        rowSpacing: AppTheme.smallSpacing
        columnSpacing: AppTheme.smallSpacing

        WidgetDisabler {
            objectName: "entryCustomerPanel"
            Layout.row: 0
            Layout.column: 1
            Layout.fillWidth: true
            Layout.preferredWidth: root.width * 0.4
            Layout.preferredHeight: customerColumn.implicitHeight
            disabled: root.submitted || root.locked
            onTappedWhileDisabled: root.controller.explainLock()
            ColumnLayout {
                id: customerColumn
                width: parent.width
                spacing: AppTheme.smallSpacing
                Loader {
                    Layout.fillWidth: true
                    active: root.loaded
                    sourceComponent: POSPaymentEntryCustomerWidget { controller: root.controller }
                }
                WidgetDisabler {
                    Layout.fillWidth: true
                    Layout.preferredHeight: mode.implicitHeight
                    disabled: root.waitsForCustomer
                    onTappedWhileDisabled: AppDialogService.showToast(qsTr("select_customer_first"))
                    POSPaymentModeWidget {
                        id: mode
                        width: parent.width
                        isReceive: root.entry.isReceive === true
                        onModeChosen: (receive) => root.controller.setReceive(receive)
                    }
                }
            }
        }

        Flickable {
            id: paymentDetails
            objectName: "paymentDetailsPanel"
            Layout.row: 0
            Layout.column: 0
            Layout.rowSpan: 2
            Layout.preferredWidth: root.width * 0.6
            Layout.maximumWidth: root.width * 0.6
            Layout.fillHeight: true
            contentHeight: details.implicitHeight
            clip: true
            WidgetDisabler {
                id: details
                width: parent.width
                implicitHeight: detailColumn.implicitHeight
                disabled: root.submitted || root.locked
                onTappedWhileDisabled: root.controller.explainLock()
                ColumnLayout {
                    id: detailColumn
                    width: parent.width
                    spacing: AppTheme.smallSpacing
                    Loader {
                        Layout.fillWidth: true
                        active: root.loaded
                        sourceComponent: POSDepositCardWidget { controller: root.controller }
                    }
                    Loader {
                        Layout.fillWidth: true
                        active: root.loaded
                        sourceComponent: POSPaymentCardWidget { controller: root.controller }
                    }
                    Loader {
                        Layout.fillWidth: true
                        active: root.loaded
                        sourceComponent: POSAllocatedAndUnallocatedCardWidget { controller: root.controller }
                    }
                }
            }
        }

        Flickable {
            id: entryDetails
            objectName: "entryDetailsPanel"
            Layout.row: 1
            Layout.column: 1
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: invoices.implicitHeight
            clip: true
            WidgetDisabler {
                id: invoices
                width: parent.width
                implicitHeight: invoicesCard.implicitHeight
                disabled: root.submitted || root.locked
                onTappedWhileDisabled: root.controller.explainLock()
                WidgetDisabler {
                    width: parent.width
                    implicitHeight: invoicesCard.implicitHeight
                    disabled: root.waitsForCustomer
                    onTappedWhileDisabled: AppDialogService.showToast(qsTr("select_customer_first"))
                    WidgetDisabler {
                        width: parent.width
                        implicitHeight: invoicesCard.implicitHeight
                        disabled: root.entry.isDeposit === true
                        Loader {
                            id: invoicesCard
                            width: parent.width
                            active: root.loaded
                            sourceComponent: POSInvoicesCardWidget {
                                controller: root.controller
                                maxDisplayedCount: 6
                            }
                        }
                    }
                }
            }
        }

        Loader {
            Layout.row: 2
            Layout.column: 0
            Layout.fillWidth: true
            active: root.loaded
            sourceComponent: POSPaymentEntryButtonsWidget {
                controller: root.controller
                showsNew: false
            }
        }
        POSButtonWidget {
            objectName: "newEntry"
            Layout.row: 2
            Layout.column: 1
            Layout.fillWidth: true
            text: qsTr("new")
            color: AppTheme.secondary
            onPressed: root.controller.newEntry()
        }
    }
    // Tab never leaves the keyboard on a control scrolled out of a panel (under the buttons).
    AppFocusScroller { flickable: paymentDetails }
    AppFocusScroller { flickable: entryDetails }
    // Under the grid, outside its layout: their wrapped heights never feed back into it.
    POSWaitingReceiptsWidget {
        id: waitingReceipts
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: notice.top
        anchors.margins: visible ? AppTheme.smallSpacing : 0
        height: implicitHeight
        controller: root.controller
    }
    POSSendNotice {
        id: notice
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: visible ? AppTheme.smallSpacing : 0
        height: implicitHeight
        text: root.controller.notice
    }
}
