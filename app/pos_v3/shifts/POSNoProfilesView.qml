import QtQuick
import QtQuick.Controls
import Vendora

// What the profile picker shows when the service offers no profile.
Label {
    padding: 60
    text: qsTr("no_pos_profiles")
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    color: AppTheme.text
    font.family: AppTheme.fontFamily
    font.bold: true
    font.pixelSize: AppTheme.fontBody
}
