import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The wheel of a date-time filter field with "cancel" and "done".
ColumnLayout {
    id: root
    required property ListingFilterDateTimePickerController controller

    implicitWidth: Window.width
    implicitHeight: 70 + Window.height / 3
    spacing: 0
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    RowLayout {
        Layout.fillWidth: true
        FlatButton {
            objectName: "pickerCancel"
            text: qsTr("cancel")
            foregroundColor: AppTheme.errorRed
            onClicked: AppDialogService.closeTopmost()
        }
        Item { Layout.fillWidth: true }
        FlatButton {
            objectName: "pickerDone"
            text: qsTr("done")
            foregroundColor: AppTheme.success
            onClicked: {
                AppDialogService.closeTopmost()
                root.controller.done()
            }
        }
    }
    AppDateTimePicker {
        Layout.alignment: Qt.AlignHCenter
        Layout.fillHeight: true
        mode: root.controller.mode
        minimum: root.controller.minDateTime
        maximum: root.controller.maxDateTime
        value: root.controller.pickerStart
        onSettled: (dateTime) => root.controller.wheelSettled(dateTime)
    }
}
