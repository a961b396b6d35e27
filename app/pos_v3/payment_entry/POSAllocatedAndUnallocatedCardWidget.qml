import QtQuick
import QtQuick.Layouts
import Vendora

// The allocated total and what is left of the amount, 0 before the invoices are there.
POSCardWidget {
    id: root
    required property POSPaymentEntryController controller
    readonly property var entry: root.controller.state
    readonly property bool hasInvoices: root.entry.hasInvoices === true
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)

    Flow {
        width: parent.width
        spacing: AppTheme.spacing
        POSAmountWidget {
            objectName: "totalAllocated"
            width: root.landscape ? Window.width * 0.15 : parent.width
            isStatic: true
            allowNegative: true
            title: qsTr("total_allocated_amount")
            currency: root.entry.currencyTitle
            value: root.hasInvoices ? root.entry.totalAllocatedAmount : 0
        }
        POSAmountWidget {
            objectName: "unallocated"
            width: root.landscape ? Window.width * 0.15 : parent.width
            isStatic: true
            allowNegative: true
            title: qsTr("unallocated_amount")
            currency: root.entry.currencyTitle
            value: root.hasInvoices ? root.entry.unallocatedAmount : 0
        }
    }
}
