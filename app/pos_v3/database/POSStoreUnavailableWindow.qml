import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Shown instead of the app when it cannot have this device's sales stores: another running instance
// uses them, or their folder cannot be written.
ApplicationWindow {
    id: root
    required property string message
    required property string closeLabel

    title: "Vendora"
    width: 480
    height: 240
    visible: true
    font.family: AppTheme.fontFamily
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppTheme.spacing
        spacing: AppTheme.spacing

        Label {
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: root.message
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
        }
        AppPrimaryButton {
            id: closeButton
            Layout.fillWidth: true
            label: root.closeLabel
            focus: true
            onClicked: root.close()
            Keys.onReturnPressed: root.close()
            Keys.onEnterPressed: root.close()
        }
    }
    Shortcut {
        sequence: "Escape"
        onActivated: root.close()
    }
}
