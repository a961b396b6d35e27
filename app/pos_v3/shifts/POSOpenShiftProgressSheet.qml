import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The bottom of the shift opening: one row per step of the opening as it runs, the current
// step's text, and "start_shift".
Rectangle {
    id: root
    required property POSOpenShiftController controller

    color: AppTheme.surface
    implicitHeight: column.implicitHeight + 2 * AppTheme.spacing

    ColumnLayout {
        id: column
        x: AppTheme.spacing
        y: AppTheme.spacing
        width: parent.width - 2 * AppTheme.spacing
        spacing: AppTheme.smallSpacing

        MasterDataStepRow {
            Layout.fillWidth: true
            visible: root.controller.rendererStep.state !== MasterDataStep.NotStarted
            step: root.controller.rendererStep
        }
        Repeater {
            model: root.controller.masterData ? [root.controller.masterData.itemStep, root.controller.masterData.itemPriceStep,
                                                 root.controller.masterData.profileStep, root.controller.masterData.customerStep] : []

            MasterDataStepRow {
                required property MasterDataStep modelData
                Layout.fillWidth: true
                visible: modelData.state !== MasterDataStep.NotStarted
                step: modelData
            }
        }
        Label {
            objectName: "progressMessage"
            Layout.fillWidth: true
            visible: root.controller.message !== ""
            text: root.controller.message
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
        }
        AppRoundedLoadingButton {
            id: startButton
            objectName: "startShiftButton"
            Layout.fillWidth: true
            controller: root.controller.startButton
            label: qsTr("start_shift")
        }
    }
}
