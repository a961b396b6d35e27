import QtQuick
import QtQuick.Controls
import Vendora

// One open dialog or bottom sheet of AppDialogService; closing it hands its result back.
Popup {
    id: root
    required property int surfaceId
    required property int kind
    required property var options
    readonly property bool isSheet: root.kind === AppSurfaceModel.BottomSheet
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    // How far a draggable bottom sheet has been pulled down.
    property real dragOffset: 0
    readonly property size landscapeSize: AppLayoutMetrics.landscapePopupSize(
        root.options.width ?? 0, root.options.height ?? 0, root.windowWidth, root.windowHeight)

    modal: true
    dim: true
    // The keyboard moves into the pop-up: Tab stays inside it, Escape closes it, selectors put the cursor into their search.
    focus: true
    padding: 0
    anchors.centerIn: root.isSheet ? undefined : parent
    x: 0
    y: root.isSheet ? root.windowHeight - root.height + root.dragOffset : 0
    width: root.isSheet ? root.windowWidth : implicitWidth
    height: root.isSheet ? Math.min(implicitHeight, root.windowHeight) : implicitHeight
    closePolicy: root.options.dismissible === false ? Popup.CloseOnEscape
                                                    : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        visible: root.isSheet
        color: root.options.background ?? AppTheme.surface
        radius: AppTheme.sheetRadius
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }
    Overlay.modal: Rectangle { color: AppTheme.scrim }

    // Set once it starts to close; the host then leaves its focus alone.
    property bool leaving: false

    Component.onCompleted: {
        open()
        // The keyboard moves in at once, not when the opening animation ends: keys typed meanwhile are meant for it.
        root.forceActiveFocus()
    }
    onAboutToHide: root.leaving = true
    onClosed: AppDialogService.surfaces.close(root.surfaceId)

    // The keyboard goes on into the content, to the control the content gives the focus to.
    contentItem: Loader {
        focus: true
        LayoutMirroring.enabled: AppDirectionality.isRightToLeft
        LayoutMirroring.childrenInherit: true
        // A sheet pulled down by a third of its height closes; a shorter pull springs back.
        DragHandler {
            enabled: root.isSheet && root.options.enableDrag !== false
            target: null
            yAxis.minimum: 0
            onTranslationChanged: root.dragOffset = Math.max(0, translation.y)
            onActiveChanged: if (!active) root.dragOffset > root.height / 3 ? root.close() : (root.dragOffset = 0)
        }
        sourceComponent: {
            switch (root.kind) {
            case AppSurfaceModel.ErrorDialog: return errorDialog
            case AppSurfaceModel.NoInternet: return noInternet
            case AppSurfaceModel.LandscapeDialog: return landscapeDialog
            case AppSurfaceModel.LandscapePopup: return landscapePopup
            case AppSurfaceModel.BottomSheet: return bottomSheet
            default: return dialog
            }
        }
    }

    Component {
        id: errorDialog
        AppErrorDialog {
            title: root.options.title
            hasDetails: root.options.details !== undefined
            details: root.options.details ?? ""
            onDone: root.close()
        }
    }
    Component {
        id: noInternet
        NoInternetPopup {
            accentCloseIcon: root.options.accentCloseIcon === true
            onDone: root.close()
        }
    }
    Component {
        id: landscapeDialog
        AppLandscapeDialog {
            implicitWidth: root.options.width
            implicitHeight: root.options.height
            title: root.options.title
            contentSource: root.options.source
            contentProperties: root.options.properties
            onDone: root.close()
        }
    }
    Component {
        id: landscapePopup
        LandscapePopup {
            implicitWidth: root.landscapeSize.width
            implicitHeight: root.landscapeSize.height
            contentSource: root.options.source
            contentProperties: root.options.properties
            onDone: root.close()
        }
    }
    Component {
        id: bottomSheet
        AppBottomSheet {
            title: root.options.title ?? ""
            Loader {
                width: parent.width
                focus: true
                Component.onCompleted: setSource(root.options.source, root.options.properties)
            }
        }
    }
    Component {
        id: dialog
        Loader {
            focus: true
            Component.onCompleted: setSource(root.options.source, root.options.properties)
        }
    }
}
