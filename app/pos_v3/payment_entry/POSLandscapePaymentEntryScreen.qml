import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Landscape body: the payment details at the start (60 %), the customer and invoices at the end.
Item {
    id: root
    required property POSPaymentEntryController controller
    readonly property var entry: root.controller.state
    readonly property bool submitted: root.controller.stateName === "submitted"
    readonly property bool loaded: root.controller.stateName !== "initial"

    RowLayout {
        anchors.fill: parent
        anchors.margins: AppTheme.smallSpacing
        visible: root.loaded
        spacing: AppTheme.smallSpacing

        ColumnLayout {
            objectName: "paymentDetailsPanel"
            Layout.preferredWidth: root.width * 0.6
            Layout.maximumWidth: root.width * 0.6
            Layout.fillHeight: true
            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: details.implicitHeight
                clip: true
                WidgetDisabler {
                    id: details
                    width: parent.width
                    implicitHeight: detailColumn.implicitHeight
                    disabled: root.submitted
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
            Loader {
                Layout.fillWidth: true
                active: root.loaded
                sourceComponent: POSPaymentEntryButtonsWidget {
                    controller: root.controller
                    showsNew: false
                }
            }
        }

        ColumnLayout {
            objectName: "entryDetailsPanel"
            Layout.fillWidth: true
            Layout.preferredWidth: root.width * 0.4
            Layout.fillHeight: true
            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: customer.implicitHeight
                clip: true
                WidgetDisabler {
                    id: customer
                    width: parent.width
                    implicitHeight: customerColumn.implicitHeight
                    disabled: root.submitted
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
                            Layout.preferredHeight: selected.implicitHeight
                            disabled: root.loaded && !root.entry.hasCustomer
                            onTappedWhileDisabled: AppDialogService.showToast(qsTr("select_customer_first"))
                            Loader {
                                id: selected
                                width: parent.width
                                active: root.loaded
                                sourceComponent: POSCustomerSelectedWidget { controller: root.controller }
                            }
                        }
                    }
                }
            }
            POSButtonWidget {
                objectName: "newEntry"
                Layout.fillWidth: true
                text: qsTr("new")
                color: AppTheme.secondary
                onPressed: root.controller.newEntry()
            }
        }
    }
}
