import QtQuick
import QtQuick.Controls
import Vendora

// One jump button: green outline and label, with room after it.
Item {
    id: root
    property string label
    property string routeName
    signal jumpRequested()

    implicitWidth: button.implicitWidth + 12
    implicitHeight: button.implicitHeight

    Button {
        id: button
        objectName: "jump:" + root.routeName
        flat: true
        text: root.label
        contentItem: Label {
            text: button.text
            color: AppTheme.success
            font.family: AppTheme.fontFamily
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: 36
            radius: 4
            color: button.down ? AppTheme.pressedOverlay : "transparent"
            border.color: AppTheme.success
            border.width: 1
        }
        onClicked: root.jumpRequested()
        Keys.onReturnPressed: root.jumpRequested()
        Keys.onEnterPressed: root.jumpRequested()
    }
}
