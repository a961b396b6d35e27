import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A module's header bar in the brand gradient; outside the editor a tap, Enter or Space opens the
// module's route.
AbstractButton {
    id: root
    property string title
    property string route
    property url iconSource
    property bool selectionMode: false
    readonly property bool opensRoute: root.route !== "" && !root.selectionMode

    implicitHeight: 50
    focusPolicy: root.opensRoute ? Qt.StrongFocus : Qt.NoFocus
    onClicked: if (root.opensRoute) AppRouter.pushNamed(root.route)

    Rectangle {
        anchors.fill: parent
        radius: AppTheme.smallSpacing
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: AppDirectionality.isRightToLeft ? AppTheme.secondary : AppTheme.primary }
            GradientStop { position: 1; color: AppDirectionality.isRightToLeft ? AppTheme.primary : AppTheme.secondary }
        }
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: AppTheme.spacing
        anchors.rightMargin: AppTheme.spacing
        spacing: AppTheme.smallSpacing
        Image {
            source: root.iconSource
            sourceSize.width: AppTheme.iconSize
            sourceSize.height: AppTheme.iconSize
        }
        Label {
            Layout.fillWidth: true
            text: root.title
            color: AppTheme.textOnPrimary
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontTitle
            elide: Text.ElideRight
        }
        AppIcon {
            visible: root.opensRoute
            source: AppDirectionality.isRightToLeft ? "qrc:/Vendora/assets/icons/back.svg" : "qrc:/Vendora/assets/icons/forward.svg"
            color: AppTheme.textOnPrimary
        }
    }
}
