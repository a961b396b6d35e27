import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The payment entry: landscape or portrait by the window's shape, over one controller.
AppDirectionalScaffold {
    id: root
    // The session the opener runs in; the app bar's jump buttons carry it on.
    property POSSession session
    // Made here unless the opener hands one over.
    property POSPaymentEntryController controller
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    readonly property string stateName: root.controller ? root.controller.stateName : "initial"
    readonly property var entry: root.controller ? root.controller.state : null

    title: qsTr("payment_entry")
    backgroundColor: AppTheme.scaffoldBackground
    header: Loader {
        sourceComponent: root.landscape ? landscapeBar : portraitBar
    }
    Component {
        id: portraitBar
        CustomAppBar { title: root.title }
    }
    Component {
        id: landscapeBar
        POSLandscapeAppBar {
            title: root.title
            session: root.session
            routeName: "/pos/payment_entry"
            CloseShiftButton {
                Layout.rightMargin: AppTheme.spacing
                onCloseShiftPressed: root.controller.openCloseShift()
            }
        }
    }
    footer: Loader {
        active: !root.landscape && root.stateName !== "initial"
        sourceComponent: Pane {
            padding: AppTheme.smallSpacing
            ColumnLayout {
                anchors.fill: parent
                spacing: AppTheme.smallSpacing
                POSWaitingReceiptsWidget {
                    Layout.fillWidth: true
                    controller: root.controller
                }
                POSSendNotice {
                    Layout.fillWidth: true
                    text: root.controller.notice
                }
                POSPaymentEntryButtonsWidget {
                    Layout.fillWidth: true
                    controller: root.controller
                }
            }
        }
    }

    Component {
        id: ownController
        POSPaymentEntryController {}
    }
    Component.onCompleted: {
        if (!root.controller)
            root.controller = ownController.createObject(root)
        root.controller.reload()
    }
    Connections {
        target: root.controller
        function onShiftEnded() { AppRouter.closePage(root) }
    }

    Loader {
        anchors.fill: parent
        active: root.controller !== null && root.stateName !== "initial"
        sourceComponent: root.landscape ? landscapeBody : portraitBody
    }
    Loader {
        anchors.centerIn: parent
        active: root.controller !== null && root.stateName === "initial"
        sourceComponent: root.entry && root.entry.isLoading ? loading : (root.entry && root.entry.errorText !== "" ? failure : null)
    }

    Component {
        id: loading
        BusyIndicator { running: true }
    }
    Component {
        id: failure
        POSErrorWidget { message: root.entry.errorText }
    }
    Component {
        id: landscapeBody
        POSLandscapePaymentEntryScreen { controller: root.controller }
    }
    Component {
        id: portraitBody
        Flickable {
            id: scroller
            contentHeight: portraitColumn.implicitHeight + 2 * AppTheme.smallSpacing
            clip: true
            // Pulled down past its top: the entry starts again from the service.
            onDragEnded: if (scroller.contentY < -AppTheme.pullToRefreshDistance) root.controller.reload()
            WidgetDisabler {
                id: portraitColumn
                x: AppTheme.smallSpacing
                y: AppTheme.smallSpacing
                width: scroller.width - 2 * AppTheme.smallSpacing
                implicitHeight: body.implicitHeight
                disabled: root.stateName === "submitted" || root.controller.entryLocked
                onTappedWhileDisabled: root.controller.explainLock()
                Loader {
                    id: body
                    width: parent.width
                    sourceComponent: root.stateName === "masterDataLoaded" ? masterDataView : invoicesView
                }
            }
        }
    }
    Component {
        id: masterDataView
        POSPaymentEntryMasterDataLoadedStateWidget { controller: root.controller }
    }
    Component {
        id: invoicesView
        POSInvoicesLoadedStateWidget { controller: root.controller }
    }
}
