import QtQuick
import QtQuick.Controls
import Vendora

// A rectangular full-width button in the primary colour; outlined, it is white with a primary
// border, for the quieter of two answers.
Button {
    id: root
    property string label
    property bool outlined: false

    implicitHeight: AppTheme.buttonHeight
    font.family: AppTheme.fontFamily
    font.bold: true
    contentItem: Label {
        text: root.label
        color: root.outlined ? AppTheme.primary : AppTheme.textOnPrimary
        font: root.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        color: root.outlined ? (root.down ? AppTheme.primaryPale : AppTheme.surface)
                             : (root.down ? AppTheme.primaryContainer : AppTheme.primary)
        border.color: AppTheme.primary
        border.width: root.outlined ? AppTheme.outlineWidth : 0
    }
}
