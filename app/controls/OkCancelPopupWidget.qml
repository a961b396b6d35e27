import QtQuick
import QtQuick.Layouts
import Vendora

// The two-button warning pop-up; each button only runs its own action (closing is theirs).
AppPopup {
    id: root
    property string confirmLabel
    property string cancelLabel
    // The cancel answer drawn outlined, so the answer that changes something stands apart.
    property bool cancelOutlined: false
    readonly property alias confirmButton: confirm
    readonly property alias cancelButton: cancel
    signal confirmed()
    signal cancelled()

    wantedWidth: 300
    child: Component { WarningImage {} }

    AppPrimaryButton {
        id: confirm
        objectName: "confirmButton"
        Layout.fillWidth: true
        Layout.leftMargin: 30
        Layout.rightMargin: 30
        Layout.topMargin: 12
        label: root.confirmLabel
        onClicked: root.confirmed()
        Keys.onReturnPressed: root.confirmed()
        Keys.onEnterPressed: root.confirmed()
    }
    AppPrimaryButton {
        id: cancel
        Layout.fillWidth: true
        Layout.leftMargin: 30
        Layout.rightMargin: 30
        Layout.topMargin: 12
        objectName: "cancelButton"
        label: root.cancelLabel
        outlined: root.cancelOutlined
        onClicked: root.cancelled()
        Keys.onReturnPressed: root.cancelled()
        Keys.onEnterPressed: root.cancelled()
    }
}
