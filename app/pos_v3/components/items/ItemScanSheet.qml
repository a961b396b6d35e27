import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The scanner sheet of the item list: every code read is looked up and handed to the screen.
SunmiScannerWidget {
    id: root
    required property POSItemListController list

    implicitWidth: root.Window.width
    onScanned: code => root.list.scanCode(code)
}
