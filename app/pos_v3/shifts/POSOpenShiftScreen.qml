import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Route "/pos/open_shift": the profile, its opening amounts, and the opening with its progress.
AppDirectionalScaffold {
    id: root

    POSOpenShiftController {
        id: controller
        Component.onCompleted: refresh()
        onFinished: AppRouter.closePage(root, true)
    }

    header: CustomAppBar {
        title: qsTr("opening_shift")
    }

    Flickable {
        id: list
        objectName: "openShiftList"
        property bool pulledFarEnough: false

        anchors.fill: parent
        contentHeight: content.implicitHeight + AppTheme.spacing
        boundsBehavior: Flickable.DragOverBounds
        onVerticalOvershootChanged: if (dragging && verticalOvershoot < -AppTheme.pullToRefreshDistance) pulledFarEnough = true
        onDraggingChanged: if (!dragging && pulledFarEnough) { pulledFarEnough = false; controller.refresh() }

        ColumnLayout {
            id: content
            x: AppTheme.spacing
            y: AppTheme.spacing
            width: list.width - 2 * AppTheme.spacing
            spacing: AppTheme.spacing

            CustomLoadingIndicator {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: root.height / 3
                visible: controller.state.stateName === "POSOpenShiftInitialState" && controller.isLoading
            }
            POSErrorWidget {
                objectName: "profilesError"
                Layout.fillWidth: true
                Layout.topMargin: root.height / 3
                visible: controller.state.stateName === "POSOpenShiftInitialState" && controller.error !== ""
                message: controller.error
            }
            POSProfilesSuccessWidget {
                Layout.fillWidth: true
                visible: controller.state.stateName === "POSProfilesSuccessState"
                controller: controller
            }
        }
    }

    footer: POSOpenShiftProgressSheet {
        visible: controller.state.stateName === "POSProfilesSuccessState"
        controller: controller
    }
}
