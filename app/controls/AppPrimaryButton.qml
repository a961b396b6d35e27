import QtQuick
import QtQuick.Controls
import Vendora

// A rectangular full-width button in the primary colour.
Button {
    id: root
    property string label

    implicitHeight: AppTheme.buttonHeight
    font.family: AppTheme.fontFamily
    font.bold: true
    contentItem: Label {
        text: root.label
        color: AppTheme.textOnPrimary
        font: root.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        color: root.down ? AppTheme.primaryContainer : AppTheme.primary
    }
}
