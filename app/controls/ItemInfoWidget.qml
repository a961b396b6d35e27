import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A detail line: a grey caption above the value in bold, with a divider line under it that
// takes no height of its own: the detail line is exactly as high as its row.
Item {
    id: root
    property string title
    property string value
    property real preferredWidth: 0

    width: root.preferredWidth > 0 ? root.preferredWidth : implicitWidth
    // In a layout the width above is not used.
    Layout.preferredWidth: root.preferredWidth > 0 ? root.preferredWidth : -1
    implicitWidth: tile.implicitWidth
    implicitHeight: tile.implicitHeight

    CustomListTile {
        id: tile
        width: parent.width
        verticalDensity: 4
        title: Label {
            // Start-aligned in either direction, also for Latin text in Arabic.
            horizontalAlignment: Text.AlignLeft
            text: root.title
            color: AppTheme.grey
            font.family: AppTheme.fontFamily
            font.weight: Font.Medium
            font.pixelSize: AppTheme.fontBody
            // Whole words only: a word too long for a narrow field is drawn smaller, never broken.
            wrapMode: Text.WordWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: AppTheme.fontSmall
        }
        subtitle: Label {
            horizontalAlignment: Text.AlignLeft
            text: root.value
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontBody
            wrapMode: Text.WordWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: AppTheme.fontSmall
        }
    }
    Rectangle {
        anchors.bottom: tile.bottom
        width: parent.width
        height: 1
        color: AppTheme.dragHandle
    }
}
