import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The sheet of deletion reasons; "submit" sends the request with the chosen one.
ColumnLayout {
    id: root
    required property DeleteAccountController controller
    // The sheet belongs to the state that loaded the reasons.
    readonly property DeleteAccountMasterDataLoadedState loaded: root.controller.isMasterDataLoaded ? root.controller.state : null

    width: parent ? parent.width : implicitWidth
    spacing: AppTheme.smallSpacing

    FlatButton {
        Layout.alignment: Qt.AlignLeft
        text: qsTr("cancel")
        onClicked: root.controller.closeDialog()
    }
    Label {
        Layout.fillWidth: true
        Layout.leftMargin: AppTheme.spacing
        Layout.rightMargin: AppTheme.spacing
        text: qsTr("delete_reason_question")
        wrapMode: Text.WordWrap
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontTitle
    }
    Repeater {
        model: root.loaded ? root.loaded.reasons : []
        delegate: RadioItemWidget {
            required property string modelData
            required property int index
            Layout.fillWidth: true
            reason: modelData
            checked: root.loaded && root.loaded.selectedReason === index
            onChosen: root.loaded.selectedReason = index
        }
    }
    AppLoadingButton {
        objectName: "submitButton"
        Layout.fillWidth: true
        Layout.margins: AppTheme.spacing
        label: qsTr("submit")
        backgroundColor: AppTheme.primary
        isLoading: root.loaded ? root.loaded.loading : false
        onTriggered: root.controller.startRequestUserDeletion()
    }
}
