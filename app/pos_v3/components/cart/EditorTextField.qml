import QtQuick
import QtQuick.Controls
import Vendora

// A single-line, underlined, bold text field of the line editor.
TextField {
    font.family: AppTheme.fontFamily
    font.bold: true
    width: parent ? parent.width : implicitWidth
}
