import QtQuick

// Holds the keyboard focus for its content: takes it when first shown and again on any tap,
// also on empty parts; key handlers attached to it hear what the content leaves unhandled.
FocusScope {
    id: root

    default property alias content: area.data

    focus: true
    Component.onCompleted: root.forceActiveFocus()

    Item {
        id: area
        anchors.fill: parent
    }

    TapHandler {
        onTapped: root.forceActiveFocus()
    }
}
