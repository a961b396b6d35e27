import QtQuick
import QtQuick.Controls
import Vendora

// The shield that opens the sale's contracting: filled orange while enabled, outlined grey otherwise.
ToolButton {
    id: root
    property bool isEnabled: false
    signal contractingPressed()

    objectName: "contractingButton"
    enabled: root.isEnabled
    icon.source: root.isEnabled ? "qrc:/Vendora/assets/icons/shield_filled.svg" : "qrc:/Vendora/assets/icons/shield_outlined.svg"
    icon.color: root.isEnabled ? AppTheme.primary : AppTheme.inactive
    icon.width: 30
    icon.height: 30
    Accessible.name: qsTr("contracting")
    onClicked: root.contractingPressed()
    Keys.onReturnPressed: if (root.isEnabled) root.contractingPressed()
    Keys.onEnterPressed: if (root.isEnabled) root.contractingPressed()
}
