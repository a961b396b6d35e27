import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Route "/pos/close_shift": what each payment method should hold against what was counted, and
// the closing of the shift.
AppDirectionalScaffold {
    id: root
    StackView.onActivated: initialized.focusOpenedRow()

    POSCloseShiftController {
        id: controller
        Component.onCompleted: start()
        onFinished: AppRouter.closePage(root, true)
    }

    header: CustomAppBar {
        title: qsTr("closing_shift")
    }

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: content.implicitHeight + AppTheme.spacing
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            x: AppTheme.spacing
            y: AppTheme.spacing
            width: list.width - 2 * AppTheme.spacing
            spacing: AppTheme.spacing

            CustomLoadingIndicator {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: root.height / 3
                visible: controller.state.stateName === "POSCloseShiftInitialState" && controller.isLoading
            }
            POSErrorWidget {
                objectName: "closeShiftError"
                Layout.fillWidth: true
                Layout.topMargin: root.height / 3
                visible: controller.state.stateName === "POSCloseShiftInitialState" && controller.error !== ""
                message: controller.error
            }
            POSCloseShiftInitializedWidget {
                id: initialized
                Layout.fillWidth: true
                visible: controller.state.stateName === "POSCloseShiftInitializedState"
                controller: controller
            }
        }
    }

    footer: Rectangle {
        visible: controller.state.stateName === "POSCloseShiftInitializedState"
        color: AppTheme.surface
        implicitHeight: footerColumn.implicitHeight + 2 * AppTheme.spacing

        ColumnLayout {
            id: footerColumn
            x: AppTheme.spacing
            y: AppTheme.spacing
            width: parent.width - 2 * AppTheme.spacing
            spacing: AppTheme.smallSpacing

            Label {
                Layout.fillWidth: true
                visible: controller.message !== ""
                text: controller.message
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: AppTheme.text
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontCaption
            }
            AppRoundedLoadingButton {
                objectName: "closeShiftButton"
                Layout.fillWidth: true
                controller: controller.closeButton
                label: qsTr("close_shift")
            }
        }
    }
}
