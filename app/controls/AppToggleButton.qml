import QtQuick
import QtQuick.Controls
import Vendora

// A dense row with the on or off label and a switch picture at its end; a tap, Enter or Space
// flips the value and then reports it.
ItemDelegate {
    id: root
    property string onLabel
    property string offLabel
    property alias value: root.checked
    property font labelFont: Qt.font({ family: AppTheme.fontFamily, pixelSize: AppTheme.fontBody })
    // Runs after each flip with the new value; the owner stores it and does its after-flip work.
    signal flipped(bool value)

    checkable: true
    focusPolicy: Qt.StrongFocus
    padding: AppTheme.smallSpacing
    onToggled: root.flipped(root.value)
    contentItem: Row {
        spacing: AppTheme.smallSpacing
        Label {
            // Start-aligned in either direction, also for Latin text in Arabic.
            horizontalAlignment: Text.AlignLeft
            width: parent.width - toggle.width - parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: root.value ? root.onLabel : root.offLabel
            font: root.labelFont
            color: AppTheme.text
            elide: Text.ElideRight
        }
        Image {
            id: toggle
            anchors.verticalCenter: parent.verticalCenter
            source: root.value ? "qrc:/Vendora/assets/switch_on.svg" : "qrc:/Vendora/assets/switch_off.svg"
            sourceSize.width: 44
            sourceSize.height: 24
        }
    }
}
