import QtQuick
import QtQuick.Controls
import Vendora

// A pill button in the accent colour: at least 12 % of the window wide in landscape, the window
// width less 55 in portrait.
Button {
    id: root
    property string label
    property color color: AppTheme.accent
    readonly property bool landscape: AppLayoutMetrics.isLandscape(root.Window.width, root.Window.height)

    implicitHeight: AppTheme.buttonHeight
    implicitWidth: Math.max(contentItem.implicitWidth + 2 * AppTheme.spacing,
                            root.landscape ? root.Window.width * 0.12 : root.Window.width - 55)
    font.family: AppTheme.fontFamily
    font.bold: true
    contentItem: Label {
        text: root.label
        color: AppTheme.textOnPrimary
        font: root.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: height / 2
        color: root.color
    }
}
