import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vendora

// The kit's text button: at least 88 by 36, 16 padding at the sides, corners of radius 2.
Button {
    id: root
    property color foregroundColor: AppTheme.primary

    flat: true
    implicitWidth: Math.max(88, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(36, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 16
    topPadding: 0
    bottomPadding: 0
    font.family: AppTheme.fontFamily
    font.capitalization: Font.MixedCase
    icon.color: root.foregroundColor
    icon.width: 18
    icon.height: 18
    palette.buttonText: root.foregroundColor
    Material.foreground: root.foregroundColor
    background: Rectangle {
        radius: 2
        color: root.down ? AppTheme.pressedOverlay : "transparent"
    }
}
