import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A white bordered button with a picture and a label side by side, at least half the window wide.
Button {
    id: root
    property string label
    property url iconSource
    property int iconSize: 30

    implicitHeight: AppTheme.buttonHeight
    implicitWidth: Math.max(contentItem.implicitWidth + 2 * AppTheme.spacing, root.Window.width / 2)
    font.family: AppTheme.fontFamily
    contentItem: RowLayout {
        spacing: AppTheme.smallSpacing
        Item { Layout.fillWidth: true }
        Image {
            source: root.iconSource
            sourceSize.width: root.iconSize
            sourceSize.height: root.iconSize
        }
        Label {
            text: root.label
            color: AppTheme.text
            font: root.font
        }
        Item { Layout.fillWidth: true }
    }
    background: Rectangle {
        color: AppTheme.surface
        border.color: AppTheme.inactive
        radius: 4
    }
}
