import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Why the point-of-sale database could not be opened, with one button that closes the dialog.
AppPopup {
    id: root
    property string message
    property string closeLabel

    wantedWidth: 360

    Label {
        Layout.fillWidth: true
        text: root.message
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
    }
    AppPrimaryButton {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: root.contentWidth / 2
        label: root.closeLabel
        onClicked: AppDialogService.closeTopmost()
    }
}
