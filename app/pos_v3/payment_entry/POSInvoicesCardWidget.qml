import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The heading "unpaid_invoices" over the invoices table, the loading indicator or the empty picture.
POSCardWidget {
    id: root
    required property POSPaymentEntryController controller
    property int maxDisplayedCount: 5
    readonly property var entry: root.controller.state
    readonly property bool hasInvoices: root.entry.hasInvoices === true

    title: qsTr("unpaid_invoices")
    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.entry.isLoadingInvoices === true
        running: visible
    }
    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !root.hasInvoices && root.entry.isLoadingInvoices !== true
        source: "qrc:/Vendora/assets/no_items_image.svg"
        sourceSize.width: AppTheme.emptyImageSize / 2
        sourceSize.height: AppTheme.emptyImageSize / 2
    }
    Loader {
        width: parent.width
        active: root.hasInvoices && root.entry.isLoadingInvoices !== true
        visible: active
        sourceComponent: POSInvoicesTableWidget {
            entry: root.hasInvoices ? root.entry : null
            maxDisplayedCount: root.maxDisplayedCount
            onSelectionEdited: root.controller.allocateInvoices()
        }
    }
}
