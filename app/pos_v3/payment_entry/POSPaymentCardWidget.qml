import QtQuick
import QtQuick.Layouts
import Vendora

// The mode of payment, the amount and, when the mode of payment asks for one, the reference.
POSCardWidget {
    id: root
    required property POSPaymentEntryController controller
    readonly property var entry: root.controller.state
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)

    POSPaymentMethodSelectorWidget {
        width: parent.width
        model: root.entry.modesOfPayment
        title: qsTr("payment_method")
    }
    POSAmountWidget {
        objectName: "paymentEntryAmount"
        width: root.landscape ? Window.width * 0.15 : parent.width
        title: qsTr("amount")
        currency: root.entry.currencyTitle
        value: root.entry.amount
        onValueEdited: (amount) => root.controller.setAmount(amount)
    }
    GridLayout {
        width: parent.width
        visible: root.entry.paymentMethodRequiresReference
        columns: root.landscape ? 2 : 1
        POSFieldWidget {
            objectName: "paymentEntryReference"
            Layout.fillWidth: true
            title: qsTr("reference_no")
            value: root.entry.referenceNo
            onValueEdited: (text) => root.entry.referenceNo = text
        }
        POSDateSelectorWidget {
            Layout.fillWidth: true
            title: qsTr("reference_date")
            value: root.entry.referenceDate
            onValuePicked: (picked) => root.entry.referenceDate = picked
        }
    }
}
