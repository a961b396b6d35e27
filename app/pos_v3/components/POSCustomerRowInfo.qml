import QtQuick
import QtQuick.Controls
import Vendora

// The end of a row of the customer search: the information button of a customer with details,
// else an empty space of the same size.
Item {
    id: root
    property var entry
    property POSCustomerSelectorState picker

    implicitWidth: 22
    implicitHeight: 22
    ToolButton {
        objectName: "customerInfo"
        anchors.centerIn: parent
        visible: root.entry.hasDetails
        icon.source: "qrc:/Vendora/assets/icons/info.svg"
        icon.color: AppTheme.primary
        onClicked: root.picker.showRowDetails(root.entry)
    }
}
