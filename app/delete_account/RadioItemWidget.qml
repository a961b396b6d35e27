import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vendora

// One deletion reason with its radio button; the text goes through the translations, so a reason
// that is no key shows as it is.
RadioButton {
    id: root
    property string reason
    signal chosen()

    text: qsTr(root.reason)
    Material.accent: AppTheme.primary
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.fontBody
    onToggled: if (checked) root.chosen()

    // Aligned to the start side, so a reason in the other script still stands beside its radio.
    contentItem: Label {
        leftPadding: root.indicator && !root.mirrored ? root.indicator.width + root.spacing : 0
        rightPadding: root.indicator && root.mirrored ? root.indicator.width + root.spacing : 0
        text: root.text
        font: root.font
        color: AppTheme.text
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
    }
}
