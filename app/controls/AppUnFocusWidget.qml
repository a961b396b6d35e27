import QtQuick

// Holds a screen; a tap that no control takes clears the keyboard focus.
FocusScope {
    id: root
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }
    TapHandler {
        onTapped: root.forceActiveFocus()
    }
}
