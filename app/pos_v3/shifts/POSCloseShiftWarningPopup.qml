import QtQuick
import QtQuick.Layouts
import Vendora

// The service's warning about the shift just closed; only "ok" closes it.
AppPopup {
    id: root
    property string text

    title: root.text
    wantedWidth: 300
    child: Component { WarningImage {} }

    AppPrimaryButton {
        objectName: "warningOk"
        Layout.fillWidth: true
        Layout.leftMargin: 30
        Layout.rightMargin: 30
        Layout.topMargin: 12
        label: qsTr("ok")
        onClicked: AppDialogService.closeTopmost()
        Keys.onReturnPressed: AppDialogService.closeTopmost()
        Keys.onEnterPressed: AppDialogService.closeTopmost()
    }
}
