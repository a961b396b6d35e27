import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Asks whether to go on with deleting the account; "continue" loads the reasons.
Rectangle {
    id: root
    required property DeleteAccountController controller
    readonly property DeleteAccountInitialState state: root.controller.state

    color: AppTheme.surface
    radius: AppTheme.sheetRadius
    implicitWidth: 440
    implicitHeight: column.implicitHeight + 2 * AppTheme.spacing * 1.5
    // Once the pop-up around it is open, on the answer that deletes nothing; marked, as the
    // keyboard is how a till is worked.
    Component.onCompleted: Qt.callLater(cancelButton.forceActiveFocus, Qt.TabFocusReason)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: AppTheme.spacing * 1.5
        spacing: AppTheme.spacing

        Label {
            Layout.fillWidth: true
            text: qsTr("delete_account_hint_1")
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontTitle
        }
        Label {
            Layout.fillWidth: true
            text: root.controller.deletionHint
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
        }
        POSErrorWidget {
            objectName: "deletionError"
            Layout.fillWidth: true
            visible: !root.controller.isMasterDataLoaded && root.state && root.state.errorText !== ""
            message: root.state ? root.state.errorText : ""
            color: AppTheme.errorRed
        }
        Item {
            Layout.preferredHeight: 30
            visible: !(root.state && root.state.errorText !== "") || root.controller.isMasterDataLoaded
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: AppTheme.smallSpacing
            AppLoadingButton {
                id: mainButton
                objectName: "continueButton"
                Layout.fillWidth: true
                label: qsTr("continue")
                backgroundColor: AppTheme.primary
                isLoading: root.state ? root.state.loading : false
                onTriggered: root.controller.startGetMasterData()
                Keys.onReturnPressed: root.controller.startGetMasterData()
            }
            FlatButton {
                id: cancelButton
                objectName: "cancelDeletionButton"
                text: qsTr("cancel")
                onClicked: root.controller.closeDialog()
            }
        }
    }
}
