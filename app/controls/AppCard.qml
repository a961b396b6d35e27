import QtQuick
import Vendora

// A white card around its child.
Rectangle {
    id: root
    default property alias content: holder.data
    color: AppTheme.surface
    radius: 4
    implicitWidth: holder.childrenRect.width + 2 * AppTheme.smallSpacing
    implicitHeight: holder.childrenRect.height + 2 * AppTheme.smallSpacing
    border.color: AppTheme.dragHandle

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: AppTheme.smallSpacing
    }
}
