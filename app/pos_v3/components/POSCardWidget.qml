import QtQuick
import QtQuick.Controls
import Vendora

// A white card with rounded corners and a soft shadow: the optional bold title, then the child.
Item {
    id: root
    property string title
    default property alias content: column.data

    implicitWidth: root.Window.width
    implicitHeight: column.implicitHeight + 2 * AppTheme.smallSpacing

    // Round the whole card, so its top edge shows on a white page right under the app bar.
    Rectangle {
        anchors.fill: card
        anchors.topMargin: -1
        anchors.leftMargin: -1
        anchors.rightMargin: -1
        anchors.bottomMargin: -3
        radius: AppTheme.cardRadius + 1
        color: AppTheme.shadow
        opacity: 0.35
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: AppTheme.cardRadius
        color: AppTheme.surface
    }
    Column {
        id: column
        x: AppTheme.smallSpacing
        y: AppTheme.smallSpacing
        width: parent.width - 2 * AppTheme.smallSpacing
        spacing: AppTheme.smallSpacing
        Label {
            // Start-aligned in either direction, also for Latin text in Arabic.
            horizontalAlignment: Text.AlignLeft
            visible: root.title !== ""
            width: parent.width
            text: root.title
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontBody
        }
    }
}
