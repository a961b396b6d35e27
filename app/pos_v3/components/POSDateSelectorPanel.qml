import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The date selector's wheels under "done", which alone takes the picked date.
ColumnLayout {
    id: root
    required property POSDateSelectorController controller

    implicitWidth: Window.width
    implicitHeight: 60 + Window.height / 3
    spacing: 0
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    FlatButton {
        objectName: "dateSelectorDone"
        Layout.alignment: Qt.AlignRight
        text: qsTr("done")
        focus: true
        onClicked: {
            root.controller.done()
            AppDialogService.closeTopmost()
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }
    AppDateTimePicker {
        Layout.alignment: Qt.AlignHCenter
        Layout.fillHeight: true
        mode: AppDateTimePickerController.DateAndTime
        minimum: root.controller.minimum
        maximum: root.controller.maximum
        value: root.controller.value
        onSettled: (dateTime) => root.controller.wheelMoved(dateTime)
    }
}
