import QtQuick

// Holds a screen; a tap that no control takes clears the keyboard focus.
FocusScope {
    id: root
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }
    // Focusing the scope itself would hand the focus straight back to the field it last held:
    // the focus moves to this empty item instead, so no field keeps it.
    Item {
        id: focusSink
    }
    TapHandler {
        onTapped: focusSink.forceActiveFocus()
    }
}
