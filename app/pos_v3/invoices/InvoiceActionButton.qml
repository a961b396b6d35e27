import QtQuick
import QtQuick.Controls
import Vendora

// An outlined action of an invoice card, its label in green.
Button {
    id: root
    flat: true
    focusPolicy: Qt.StrongFocus
    font.family: AppTheme.fontFamily
    font.bold: true
    contentItem: Label {
        text: root.text
        color: AppTheme.success
        font: root.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitWidth: 96
        implicitHeight: 36
        radius: 6
        color: "transparent"
        border.width: 1
        border.color: AppTheme.success
    }
}
