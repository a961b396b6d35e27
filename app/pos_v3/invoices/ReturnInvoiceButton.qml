import QtQuick
import QtQuick.Controls
import Vendora

// A button of the return's button row: reached with Tab, pressed with Enter or Space; while
// busy it shows the spinner and takes nothing.
AbstractButton {
    id: root
    property color color: AppTheme.primary
    property bool isLoading: false
    property int badgeCount: 0
    property real preferredWidth: 0

    focusPolicy: Qt.StrongFocus
    padding: 0
    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight
    signal triggered()
    onClicked: if (button.active) root.triggered()

    contentItem: POSButtonWidget {
        id: button
        text: root.text
        color: root.color
        isLoading: root.isLoading
        isEnabled: root.enabled
        badgeCount: root.badgeCount
        preferredWidth: root.preferredWidth
        // The button itself takes the taps, so one tap is one press.
        enabled: false
    }
    background: null
}
