import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The master-data download's dialog: a row per step, then "ok" once every step has ended.
FocusScope {
    id: root
    required property MasterDataController controller

    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true
    focus: true
    implicitWidth: 300 + 2 * AppTheme.spacing
    implicitHeight: Math.min(300, Math.max(150, column.implicitHeight)) + 2 * AppTheme.spacing

    Rectangle {
        anchors.fill: parent
        color: AppTheme.surface
        radius: AppTheme.detailsBoxRadius
    }
    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: AppTheme.spacing
        spacing: AppTheme.smallSpacing

        MasterDataStepRow { step: root.controller.itemStep; Layout.fillWidth: true }
        MasterDataStepRow { step: root.controller.itemPriceStep; Layout.fillWidth: true }
        MasterDataStepRow { step: root.controller.profileStep; Layout.fillWidth: true }
        MasterDataStepRow { step: root.controller.customerStep; Layout.fillWidth: true }

        AppPrimaryButton {
            id: okButton
            objectName: "okButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 150
            visible: root.controller.finished
            focus: visible
            label: qsTr("ok")
            onClicked: AppDialogService.closeTopmost()
            Keys.onReturnPressed: AppDialogService.closeTopmost()
            Keys.onEnterPressed: AppDialogService.closeTopmost()
            Keys.onEscapePressed: AppDialogService.closeTopmost()
        }
    }
}
