import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The app bar of the landscape point-of-sale screens: back arrow, jump buttons to the other POS
// screens, the centred title with an optional suffix, and the screen's actions at the end.
ToolBar {
    id: root
    property string title
    property POSSession session
    // Asked before the screen is left, by the back arrow and by the jump buttons.
    property AppBarBackAction leaveCheck
    property bool disableBackButton: false
    property Component titleSuffix
    // The route that shows this screen: its own jump button does nothing.
    property string routeName
    // A screen built in C++ gives its own; otherwise the bar makes one for the signed-in user.
    property POSFeaturesButtonsController features: POSFeaturesButtonsController {
        session: root.session
        leaveCheck: root.leaveCheck
        currentRouteName: root.routeName
    }
    default property alias actions: actionRow.data

    implicitHeight: AppTheme.appBarHeight
    background: Rectangle { color: AppTheme.surface }

    Connections {
        target: root.leaveCheck
        function onLeaveRequested() { AppRouter.goBack() }
    }

    WidgetDisabler {
        id: back
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: backButton.implicitWidth
        height: backButton.implicitHeight
        disabled: root.disableBackButton
        ToolButton {
            id: backButton
            objectName: "appBarBack"
            icon.source: AppDirectionality.isRightToLeft ? "qrc:/Vendora/assets/icons/back_rtl.svg" : "qrc:/Vendora/assets/icons/back.svg"
            icon.color: AppTheme.text
            icon.width: AppTheme.appBarIconSize
            icon.height: AppTheme.appBarIconSize
            Accessible.name: qsTr("back")
            onClicked: root.leaveCheck ? root.leaveCheck.backPressed() : AppRouter.goBack()
        }
    }
    POSFeaturesButtons {
        anchors.left: back.right
        anchors.verticalCenter: parent.verticalCenter
        controller: root.features
    }
    RowLayout {
        anchors.centerIn: parent
        spacing: 8
        Label {
            text: root.title
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontBody
        }
        Loader {
            active: root.titleSuffix !== null
            sourceComponent: root.titleSuffix
        }
    }
    RowLayout {
        id: actionRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
    }
}
