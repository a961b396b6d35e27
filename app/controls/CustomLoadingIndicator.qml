import QtQuick
import Vendora

// Three dots that bounce in turn, one cycle a second: white when light, else the primary colour.
Item {
    id: root
    property bool light: false
    property int dotSize: 10
    implicitWidth: row.implicitWidth
    implicitHeight: root.dotSize * 2

    Row {
        id: row
        anchors.centerIn: parent
        spacing: root.dotSize / 2
        Repeater {
            model: 3
            delegate: Rectangle {
                id: dot
                required property int index
                width: root.dotSize
                height: root.dotSize
                radius: root.dotSize / 2
                color: root.light ? AppTheme.textOnPrimary : AppTheme.primary
                y: root.dotSize / 2
                SequentialAnimation on y {
                    loops: Animation.Infinite
                    running: root.visible
                    PauseAnimation { duration: dot.index * 160 }
                    NumberAnimation { to: 0; duration: 250; easing.type: Easing.OutQuad }
                    NumberAnimation { to: root.dotSize; duration: 250; easing.type: Easing.InQuad }
                    PauseAnimation { duration: 500 - dot.index * 160 }
                }
            }
        }
    }
}
