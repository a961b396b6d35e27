import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A listing as a picker: in portrait (a bottom sheet, which brings the drag handle) with its title above it.
ColumnLayout {
    id: root
    required property ListingController controller
    property url rowSource
    property string title
    property string hintText
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)

    implicitWidth: Window.width
    spacing: AppTheme.smallSpacing
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    Connections {
        target: root.controller
        function onItemChosen() { AppDialogService.closeTopmost() }
    }
    // The search box shows once the picker is open and its listing has loaded: the cursor goes there.
    Connections {
        target: listing.searchField
        function onVisibleChanged() {
            if (listing.searchField.visible)
                listing.searchField.forceEditorFocus()
        }
    }

    Label {
        objectName: "listingSelectorTitle"
        Layout.fillWidth: true
        Layout.leftMargin: AppTheme.spacing
        visible: !root.landscape
        text: root.title
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontBody
        horizontalAlignment: Text.AlignLeft
    }
    ListingWidget {
        id: listing
        Layout.fillWidth: true
        Layout.preferredHeight: Window.height * (root.landscape ? 0.65 : 0.8)
        controller: root.controller
        rowSource: root.rowSource
        searchHint: root.hintText
    }
}
