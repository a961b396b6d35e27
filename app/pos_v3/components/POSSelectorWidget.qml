import QtQuick
import QtQuick.Controls
import Vendora

// A titled row that shows the chosen lookup value and opens the item selector on a tap.
Column {
    id: root
    required property POSSelectorController controller
    property string title
    property bool isSearchable: false
    property bool isEnabled: true
    property bool isRequired: false
    // Shown by the item selector when there are no items; "no_items" when not given.
    property url emptyView
    property var emptyViewProperties: ({})
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    // The row that takes the keyboard, for a screen whose focus starts here.
    readonly property alias tile: tile

    CustomListTile {
        id: tile
        width: parent.width
        enabled: root.isEnabled
        onClicked: root.controller.selectItem(root.isSearchable, root.landscape, root.emptyView, root.emptyViewProperties)
        title: Label {
            // Start-aligned in either direction, also for Latin text in Arabic.
            horizontalAlignment: Text.AlignLeft
            text: root.title + (root.isRequired ? " *" : "")
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: root.controller.hasSelection ? AppTheme.fontCaption : AppTheme.fontBody
            elide: Text.ElideRight
        }
        subtitle: Label {
            horizontalAlignment: Text.AlignLeft
            visible: root.controller.hasSelection
            text: root.controller.selectedItem.title ?? ""
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontBody
            elide: Text.ElideRight
        }
        trailing: AppIcon {
            visible: root.isEnabled
            source: "qrc:/Vendora/assets/icons/arrow_down.svg"
            color: AppTheme.grey
        }
    }
    Rectangle {
        width: parent.width
        height: 1
        color: AppTheme.dragHandle
    }
}
