import QtQuick
import QtQuick.Controls
import Vendora

// The app-bar button that starts closing the shift.
ToolButton {
    id: root
    readonly property bool landscape: root.Window.width > root.Window.height
    signal closeShiftPressed()

    objectName: "closeShiftButton"
    leftInset: 0
    rightInset: 0
    leftPadding: 0
    rightPadding: 0
    implicitWidth: root.icon.width
    icon.source: "qrc:/Vendora/assets/close_shift.svg"
    icon.color: "transparent"
    icon.width: root.landscape ? 30 : 24
    icon.height: root.landscape ? 30 : 24
    display: AbstractButton.IconOnly
    Accessible.name: qsTr("close_shift")
    onClicked: root.closeShiftPressed()
    Keys.onReturnPressed: root.closeShiftPressed()
    Keys.onEnterPressed: root.closeShiftPressed()
}
