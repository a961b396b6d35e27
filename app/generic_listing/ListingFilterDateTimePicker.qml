import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A labelled field showing a chosen date, time or both, picked on a wheel; nothing at all when
// disabled without a value.
ColumnLayout {
    id: root
    property bool dateOnly: false
    property bool timeOnly: false
    property string hint
    property var value
    property bool isEnabled: true
    property string label
    property var minDateTime
    property var maxDateTime
    readonly property alias controller: controller
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    signal changed(var dateTime)

    visible: controller.isShown
    spacing: 0

    ListingFilterDateTimePickerController {
        id: controller
        dateOnly: root.dateOnly
        timeOnly: root.timeOnly
        hint: root.hint
        isEnabled: root.isEnabled
        value: root.value ?? new Date(NaN)
        minDateTime: root.minDateTime ?? new Date(NaN)
        maxDateTime: root.maxDateTime ?? new Date(NaN)
        onChanged: (dateTime) => root.changed(isNaN(dateTime) ? undefined : dateTime)
    }

    Label {
        Layout.fillWidth: true
        visible: root.label !== ""
        text: root.label
        color: AppTheme.grey
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
        horizontalAlignment: Text.AlignLeft
    }
    CustomListTile {
        objectName: "dateTimeTile"
        Layout.fillWidth: true
        dense: true
        contentPaddingStart: 0
        contentPaddingEnd: 0
        onClicked: if (root.isEnabled) controller.openPicker(root.landscape)
        title: Label {
            text: controller.displayText
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
            horizontalAlignment: Text.AlignLeft
        }
        trailing: ToolButton {
            objectName: "dateTimeTrailing"
            visible: controller.trailing !== ListingFilterDateTimePickerController.None
            focusPolicy: Qt.NoFocus
            icon.source: controller.trailing === ListingFilterDateTimePickerController.Clear ? "qrc:/Vendora/assets/icons/close.svg"
                                                                                            : "qrc:/Vendora/assets/icons/calendar.svg"
            icon.color: AppTheme.accent
            onClicked: controller.trailing === ListingFilterDateTimePickerController.Clear
                       ? controller.clear()
                       : controller.openPicker(root.landscape)
        }
    }
    Rectangle {
        Layout.fillWidth: true
        height: 1
        color: AppTheme.dragHandle
    }
}
