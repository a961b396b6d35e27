import QtQuick
import Vendora

// The mark around the control that has the keyboard focus, drawn above pages and pop-ups.
Rectangle {
    id: root
    required property AppKeyboardNavigation keyboard

    visible: root.keyboard.focusVisible
    x: root.keyboard.focusRect.x - AppTheme.focusRingWidth
    y: root.keyboard.focusRect.y - AppTheme.focusRingWidth
    width: root.keyboard.focusRect.width + 2 * AppTheme.focusRingWidth
    height: root.keyboard.focusRect.height + 2 * AppTheme.focusRingWidth
    z: 1000
    color: "transparent"
    radius: AppTheme.focusRingRadius
    border.width: AppTheme.focusRingWidth
    border.color: AppTheme.focusRing
}
