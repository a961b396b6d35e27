import QtQuick
import QtQuick.Controls
import Vendora

// The point-of-sale action button: pill-shaped, grey while disabled, the spinner while busy, and
// an optional count badge over its upper start corner.
Item {
    id: root
    property string text
    property color color: AppTheme.primary
    property bool isLoading: false
    property bool isEnabled: true
    property int badgeCount: 0
    // The width in portrait; 0 means a third of the window.
    property real preferredWidth: 0
    // The keys that do the same, shown while the pointer rests on the button or the keyboard is on it.
    property string hint
    readonly property bool active: root.isEnabled && !root.isLoading
    signal pressed()
    signal longPressed()

    implicitWidth: POSButtonMetrics.buttonWidth(root.Window.width, root.Window.height, root.preferredWidth)
    implicitHeight: AppTheme.buttonHeight
    activeFocusOnTab: true
    // Read by the keyboard navigation, which marks controls that show their focus this way.
    readonly property bool visualFocus: root.activeFocus
    Keys.onReturnPressed: if (root.active) root.pressed()
    Keys.onEnterPressed: if (root.active) root.pressed()
    Keys.onSpacePressed: if (root.active) root.pressed()
    ToolTip.text: root.hint
    ToolTip.visible: root.hint !== "" && (hover.hovered || root.activeFocus)
    ToolTip.delay: AppTheme.hintDelay
    HoverHandler { id: hover }

    Rectangle {
        anchors.fill: parent
        radius: AppTheme.pillRadius
        color: root.isEnabled ? root.color : AppTheme.inactive

        Label {
            anchors.fill: parent
            anchors.leftMargin: AppTheme.smallSpacing
            anchors.rightMargin: AppTheme.smallSpacing
            visible: !root.isLoading
            text: root.text
            color: AppTheme.textOnPrimary
            font.family: AppTheme.fontFamily
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: AppTheme.fontSmall
            elide: Text.ElideRight
        }
        CustomLoadingIndicator {
            anchors.centerIn: parent
            visible: root.isLoading
            light: true
            dotSize: 8
        }
        TapHandler {
            enabled: root.active
            onTapped: root.pressed()
            onLongPressed: root.longPressed()
        }
    }

    Rectangle {
        visible: root.badgeCount > 0
        x: (AppDirectionality.isRightToLeft ? root.width - width : 0)
           + POSButtonMetrics.badgeShift(root.Window.width, root.Window.height, root.preferredWidth,
                                         AppDirectionality.isRightToLeft)
        y: -10
        width: 2 * AppTheme.badgeOuterRadius
        height: width
        radius: width / 2
        color: root.color
        Rectangle {
            anchors.centerIn: parent
            width: 2 * AppTheme.badgeInnerRadius
            height: width
            radius: width / 2
            color: AppTheme.surface
            Label {
                anchors.fill: parent
                anchors.margins: 2
                text: root.badgeCount
                color: root.color
                font.family: AppTheme.fontFamily
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                fontSizeMode: Text.Fit
                minimumPixelSize: 6
            }
        }
    }
}
