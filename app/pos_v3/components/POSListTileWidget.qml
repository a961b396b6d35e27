import QtQuick
import QtQuick.Controls
import Vendora

// A dense row: title, grey subtitle, a forward arrow at the end, and a divider under it.
Column {
    id: root
    property string title
    property string subtitle
    readonly property alias tile: tile
    signal tapped()

    CustomListTile {
        id: tile
        width: parent.width
        dense: true
        onClicked: root.tapped()
        title: Label {
            // Start-aligned in either direction, also for Latin text in Arabic.
            horizontalAlignment: Text.AlignLeft
            text: root.title
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontDenseTitle
            elide: Text.ElideRight
        }
        subtitle: Label {
            horizontalAlignment: Text.AlignLeft
            text: root.subtitle
            color: AppTheme.grey
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontDenseSubtitle
            elide: Text.ElideRight
        }
        trailing: AppIcon {
            source: "qrc:/Vendora/assets/icons/forward.svg"
            color: AppTheme.grey
            mirror: AppDirectionality.isRightToLeft
        }
    }
    Rectangle {
        width: parent.width
        height: 1
        color: AppTheme.dragHandle
    }
}
