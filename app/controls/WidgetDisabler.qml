import QtQuick
import Vendora

// Greys out a part of a screen: while disabled its child is drawn faded and gets no input;
// a tap then only reports tappedWhileDisabled (so the screen can say why). A drag or the wheel
// still scrolls the view the part sits in, so a locked sale can be read to its end.
Item {
    id: root
    property bool disabled: false
    property real disabledOpacity: 0.5
    default property alias content: holder.data
    signal tappedWhileDisabled()

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        opacity: root.disabled ? root.disabledOpacity : 1
        enabled: !root.disabled
    }
    MouseArea {
        anchors.fill: parent
        visible: root.disabled
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onClicked: root.tappedWhileDisabled()
    }
}
