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

    // One row so the title gives way (eliding) instead of being drawn under the buttons or
    // pushing the actions past the window's edge.
    RowLayout {
        anchors.fill: parent
        spacing: 8
        WidgetDisabler {
            id: back
            Layout.preferredWidth: backButton.implicitWidth
            Layout.preferredHeight: backButton.implicitHeight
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
            controller: root.features
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0
            RowLayout {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                spacing: 8
                Label {
                    objectName: "appBarTitle"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    text: root.title
                    color: AppTheme.text
                    font.family: AppTheme.fontFamily
                    font.bold: true
                    font.pixelSize: AppTheme.fontBody
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                }
                Loader {
                    active: root.titleSuffix !== null
                    sourceComponent: root.titleSuffix
                }
            }
        }
        RowLayout {
            id: actionRow
            Layout.fillWidth: false
            spacing: 0
        }
    }
}
