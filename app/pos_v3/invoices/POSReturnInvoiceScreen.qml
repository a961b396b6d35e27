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
    readonly property alias controller: controller

    backgroundColor: AppTheme.scaffoldBackground

    POSReturnInvoiceController {
        id: controller
        invoiceId: root.invoice.id
    }
    Component.onCompleted: controller.startInitialize()

    header: CustomAppBar {
        title: root.invoice.id
        hasBackButton: !controller.disableBackButton
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.landscape ? landscapeLayout : portraitLayout
    }
    Component {
        id: landscapeLayout
        POSLandscapeReturnInvoiceScreen {
            controller: controller
            invoice: root.invoice
        }
    }
    Component {
        id: portraitLayout
        POSPortraitReturnInvoiceScreen {
            controller: controller
            invoice: root.invoice
        }
    }

    bottomNavigation: Rectangle {
        visible: !root.landscape && controller.stage !== "initial"
        implicitHeight: visible ? portraitButtons.implicitHeight + 2 * AppTheme.smallSpacing : 0
        color: AppTheme.surface
        POSReturnInvoiceButtonRow {
            id: portraitButtons
            anchors.fill: parent
            anchors.margins: AppTheme.smallSpacing
            controller: controller
            landscape: false
            onCloseRequested: (submitted) => submitted ? AppRouter.closePage(root, true) : AppRouter.closePage(root)
        }
    }
}
