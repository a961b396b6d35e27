import QtQuick
import QtQuick.Layouts
import Vendora

// A message with one full-width "ok" that closes it.
AppPopup {
    wantedWidth: 300

    AppPrimaryButton {
        objectName: "okButton"
        Layout.fillWidth: true
        label: qsTr("ok")
        focus: true
        onClicked: AppDialogService.closeTopmost()
    }
}
