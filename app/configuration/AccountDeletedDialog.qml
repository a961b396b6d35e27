import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Tells the user that the account is scheduled for deletion and that they are signed out.
Rectangle {
    id: root
    property string deletionHint
    property string loggedOutMessage

    color: AppTheme.surface
    radius: AppTheme.popupRadius
    implicitWidth: Math.max(300, root.Window.width / 3)
    implicitHeight: column.implicitHeight + 40
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10

        Label {
            Layout.fillWidth: true
            text: root.deletionHint
            wrapMode: Text.Wrap
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
            font.weight: Font.Medium
        }
        Label {
            Layout.fillWidth: true
            text: root.loggedOutMessage
            wrapMode: Text.Wrap
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
            font.weight: Font.Medium
        }
        AppLoadingButton {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: root.width / 2
            label: qsTr("ok")
            backgroundColor: AppTheme.primary
            onTriggered: AppDialogService.closeTopmost()
        }
    }
}
