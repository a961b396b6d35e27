import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The return against one found invoice, in the layout of the window's shape; turning the
// window keeps the return, which lives in the controller.
AppDirectionalScaffold {
    id: root
    required property var invoice
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    // The screen's own return over the signed-in session, unless it is given one.
    property POSReturnInvoiceController controller: ownController.createObject(root, { invoiceId: root.invoice.id })

    backgroundColor: AppTheme.scaffoldBackground

    Component {
        id: ownController
        POSReturnInvoiceController {}
    }
    Component.onCompleted: {
        root.controller.keyArea = root
        root.controller.startInitialize()
    }
    Connections {
        target: root.controller
        function onShiftEnded() { AppRouter.closePage(root) }
    }

    header: Loader {
        sourceComponent: root.landscape ? landscapeBar : portraitBar
    }
    Component {
        id: landscapeBar
        POSLandscapeAppBar {
            title: root.invoice.id
            session: root.controller.session
            disableBackButton: root.controller.disableBackButton
        }
    }
    Component {
        id: portraitBar
        CustomAppBar {
            title: root.invoice.id
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.landscape ? landscapeLayout : portraitLayout
    }
    Component {
        id: landscapeLayout
        POSLandscapeReturnInvoiceScreen {
            controller: root.controller
            invoice: root.invoice
        }
    }
    Component {
        id: portraitLayout
        POSPortraitReturnInvoiceScreen {
            controller: root.controller
            invoice: root.invoice
        }
    }

    bottomNavigation: Rectangle {
        visible: !root.landscape && root.controller.stage !== "initial"
        implicitHeight: visible ? portraitBottom.implicitHeight + 2 * AppTheme.smallSpacing : 0
        color: AppTheme.surface
        ColumnLayout {
            id: portraitBottom
            anchors.fill: parent
            anchors.margins: AppTheme.smallSpacing
            spacing: AppTheme.smallSpacing
            POSSendNotice {
                Layout.fillWidth: true
                text: root.controller.sendNotice
            }
            POSReturnInvoiceButtonRow {
                Layout.fillWidth: true
                controller: root.controller
                landscape: false
                onCloseRequested: (submitted) => submitted ? AppRouter.closePage(root, true) : AppRouter.closePage(root)
            }
        }
    }
}
