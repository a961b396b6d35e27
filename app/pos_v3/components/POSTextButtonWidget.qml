import QtQuick
import QtQuick.Controls
import Vendora

// An underlined bold text button at the end side of its space.
Item {
    id: root
    property string text
    property color color: AppTheme.primary
    // The keys that do the same, shown while the pointer rests on it or the keyboard is on it.
    property string hint
    signal pressed()

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    FlatButton {
        id: button
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        foregroundColor: root.color
        contentItem: Label {
            text: root.text
            color: root.color
            font.family: AppTheme.fontFamily
            font.bold: true
            font.underline: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: root.pressed()
        ToolTip.text: root.hint
        ToolTip.visible: root.hint !== "" && (button.hovered || button.visualFocus)
        ToolTip.delay: AppTheme.hintDelay
    }
}
