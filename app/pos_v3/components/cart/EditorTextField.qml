import QtQuick
import QtQuick.Controls
import Vendora

// A single-line, underlined, bold text field of the line editor.
TextField {
    id: field
    font.family: AppTheme.fontFamily
    font.bold: true
    width: parent ? parent.width : implicitWidth
    // The kit's underline, which shows the keyboard in the theme's colour like the editor's other fields.
    background: AppUnderline { y: field.height - height; focused: field.activeFocus }
}
