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
}
