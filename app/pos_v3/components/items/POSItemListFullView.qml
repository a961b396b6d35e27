import QtQuick
import Vendora

// The full view of the portrait item list, in its own sheet: every match, scrolling.
Item {
    id: root
    required property POSItemListController list

    // The window less the sheet's handle.
    implicitHeight: root.Window.height - 40
    POSItemListWidget {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        list: root.list
    }
}
