import QtQuick
import QtQuick.Controls
import Vendora

// The app-bar button that starts closing the shift.
AbstractButton {
    id: root
    readonly property real iconWidth: root.Window.width > root.Window.height ? 30 : 24

    leftPadding: 15
    rightPadding: 5
    implicitWidth: root.iconWidth + leftPadding + rightPadding
    implicitHeight: root.iconWidth + 8
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    contentItem: Image {
        source: "qrc:/Vendora/assets/close_shift.svg"
        sourceSize.width: root.iconWidth
        sourceSize.height: root.iconWidth
        fillMode: Image.PreserveAspectFit
    }
}
