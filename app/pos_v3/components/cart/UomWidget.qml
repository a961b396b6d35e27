import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The unit of the line being edited: the item's units to choose from while the editor was opened
// online, else the default unit; in landscape a weight button opens the counts per unit.
ColumnLayout {
    id: root
    required property CartLineDetailsController controller
    property bool showWeightButton: false
    property alias field: unitField

    spacing: 2
    ItemInfoWidget {
        visible: !root.controller.unitChooserEnabled
        Layout.fillWidth: true
        title: qsTr("unit_of_measure")
        value: root.controller.defaultUnit
    }
    TitledListWithErrorWidget {
        visible: root.controller.unitChooserEnabled
        Layout.fillWidth: true
        title: qsTr("unit_of_measure")
        RowLayout {
            width: parent.width
            DropdownListWidget {
                id: unitField
                objectName: "unitField"
                Layout.fillWidth: true
                controller: root.controller
                field: "unit"
                isEnabled: !root.controller.isSerialTracked
                text: root.controller.uomText
            }
            AbstractButton {
                objectName: "weightButton"
                visible: root.showWeightButton
                enabled: !root.controller.isSerialTracked
                focusPolicy: Qt.StrongFocus
                implicitWidth: 32; implicitHeight: 32
                contentItem: AppIcon {
                    source: "qrc:/Vendora/assets/icons/weight.svg"
                    size: 24
                    color: parent.enabled ? AppTheme.primary : AppTheme.inactive
                }
                onClicked: root.controller.openUnitQuantities()
                Keys.onReturnPressed: root.controller.openUnitQuantities()
                Keys.onEnterPressed: root.controller.openUnitQuantities()
            }
        }
    }
}
