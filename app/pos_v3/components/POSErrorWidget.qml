import QtQuick
import Vendora

// One error message, centred, bold and selectable for copying.
TextEdit {
    property string message
    text: message
    readOnly: true
    selectByMouse: true
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    color: AppTheme.text
    font.family: AppTheme.fontFamily
    font.bold: true
    font.pixelSize: AppTheme.fontBody
}
