import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The screens' app bar on white: back arrow or home picture, the centred title, actions at the end.
ToolBar {
    id: root
    property string title
    property bool hasBackButton: true
    property bool hasHome: false
    // The screen's leave check; without one the button leaves at once.
    property AppBarBackAction backAction
    default property alias actions: actionRow.data
    readonly property bool hasLeading: root.hasBackButton || root.hasHome
    // Goes back one page of the navigator; a screen may add its own leave-taking to it.
    signal goBack()

    implicitHeight: AppTheme.appBarHeight
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true
    background: Rectangle { color: AppTheme.surface }
    onGoBack: AppRouter.goBack()

    Connections {
        target: root.backAction
        function onLeaveRequested() { root.goBack() }
    }

    ToolButton {
        id: leading
        objectName: root.hasBackButton ? "appBarBack" : "appBarHome"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        visible: root.hasLeading
        icon.source: root.hasBackButton ? (AppDirectionality.isRightToLeft ? "qrc:/Vendora/assets/icons/back_rtl.svg" : "qrc:/Vendora/assets/icons/back.svg") : "qrc:/Vendora/assets/home_button_icon.svg"
        icon.color: AppTheme.text
        icon.width: AppTheme.appBarIconSize
        icon.height: AppTheme.appBarIconSize
        onClicked: {
            if (!root.backAction)
                root.goBack()
            else if (root.hasBackButton)
                root.backAction.backPressed()
            else
                root.backAction.homePressed()
        }
    }
    Label {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * Math.max(leading.width, actionRow.width))
        text: root.title
        elide: Text.ElideRight
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontBody
    }
    RowLayout {
        id: actionRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }
}
