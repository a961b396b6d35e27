import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Confirms the cancellation of a pending account deletion.
Rectangle {
    id: root
    required property DeleteAccountController controller
    readonly property DeleteAccountInitialState state: root.controller.state

    color: AppTheme.surface
    radius: AppTheme.sheetRadius
    implicitWidth: 440
    implicitHeight: column.implicitHeight + 2 * AppTheme.spacing * 1.5
    // Once the pop-up around it is open; marked, as the keyboard is how a till is worked.
    Component.onCompleted: Qt.callLater(mainButton.forceActiveFocus, Qt.TabFocusReason)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: AppTheme.spacing * 1.5
        spacing: AppTheme.spacing

        Label {
            Layout.fillWidth: true
            text: qsTr("confirm_cancellation")
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontTitle
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("confirm_cancellation_question")
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: AppTheme.smallSpacing
            AppLoadingButton {
                id: mainButton
                objectName: "confirmButton"
                Layout.fillWidth: true
                label: qsTr("confirm")
                backgroundColor: AppTheme.primary
                isLoading: root.state ? root.state.loading : false
                onTriggered: root.controller.startCancelUserDeletion()
                Keys.onReturnPressed: root.controller.startCancelUserDeletion()
            }
            FlatButton {
                text: qsTr("dismiss")
                onClicked: root.controller.closeDialog()
            }
        }
    }
}
