import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The sale discount dialog: the input row and the save button; Ctrl+S saves after an edit,
// Escape closes without saving.
Flickable {
    id: root
    required property POSDiscountDetailsState state
    readonly property alias saveButton: save

    implicitWidth: column.implicitWidth + 2 * AppTheme.spacing
    implicitHeight: Math.min(column.implicitHeight + 2 * AppTheme.spacing, Window.height - 100)
    contentHeight: column.implicitHeight + 2 * AppTheme.spacing
    clip: true

    Shortcut {
        sequence: "Ctrl+S"
        onActivated: root.state.save()
    }
    Shortcut {
        sequence: "Escape"
        onActivated: AppDialogService.closeTopmost()
    }
    Connections {
        target: root.state
        function onSaved() { AppDialogService.closeTopmost(true) }
    }
    ColumnLayout {
        id: column
        x: AppTheme.spacing
        y: AppTheme.spacing
        width: root.width - 2 * AppTheme.spacing
        spacing: AppTheme.spacing
        POSGrandTotalDiscountInputWidget {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            state: root.state
            title: qsTr("discount")
        }
        AppRoundButton {
            id: save
            objectName: "saveDiscount"
            Layout.alignment: Qt.AlignHCenter
            label: qsTr("save")
            color: root.state.hasChanges ? AppTheme.primary : AppTheme.grey
            onClicked: root.state.save()
            Keys.onReturnPressed: root.state.save()
            Keys.onEnterPressed: root.state.save()
        }
        Item {
            Layout.preferredHeight: 30
        }
    }
}
