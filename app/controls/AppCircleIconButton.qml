import QtQuick
import QtQuick.Controls
import Vendora

// A transparent round button with a thin circle around its icon.
RoundButton {
    id: root
    property url iconSource
    property color iconColor: AppTheme.text

    flat: true
    icon.source: root.iconSource
    icon.color: root.iconColor
    background: Rectangle {
        radius: width / 2
        color: "transparent"
        border.color: root.iconColor
        border.width: 1
    }
}
