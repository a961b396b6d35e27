import QtQuick
import QtQuick.Controls
import Vendora

// The minus or plus in a circle beside a quantity: accent colour while it acts, grey otherwise.
AbstractButton {
    id: root
    property string iconName
    property bool active: true
    implicitWidth: 26
    implicitHeight: 26
    enabled: root.active
    focusPolicy: Qt.NoFocus
    contentItem: AppIcon {
        source: "qrc:/Vendora/assets/icons/" + root.iconName + ".svg"
        color: root.active ? AppTheme.primary : AppTheme.inactive
        size: 26
    }
}
