import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A titled date field bound to a date-time; a tap, Enter or Space opens the wheels.
ColumnLayout {
    id: root
    property string title
    property date value
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    signal valuePicked(date value)

    spacing: 2

    POSDateSelectorController {
        id: selector
        value: root.value
        onPicked: (picked) => root.valuePicked(picked)
    }
    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        text: root.title
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontCaption
    }
    ItemDelegate {
        objectName: "dateSelectorField"
        Layout.fillWidth: true
        focusPolicy: Qt.StrongFocus
        text: selector.displayText
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
        onClicked: selector.openPicker(root.landscape)
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: AppTheme.inactive
    }
}
