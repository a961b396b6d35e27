import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Identity-provider sign-in: asks for the provider's address and opens it in the browser.
AppDirectionalScaffold {
    id: root

    OAuthModel { id: model }
    Component.onCompleted: model.start()

    header: CustomAppBar {}

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 2 * AppTheme.spacing
        spacing: AppTheme.spacing

        CustomLoadingIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: model.stateName === "OAuthLoadingState"
        }
        Label {
            objectName: "oauthMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            visible: !model.initializing
            text: model.stateName === "OAuthLoadingState" ? qsTr("loading") : model.errorText
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
        }
        FlatButton {
            objectName: "oauthBackButton"
            Layout.alignment: Qt.AlignHCenter
            visible: model.stateName === "OAuthBrowserFailedState"
            text: qsTr("go_back")
            onClicked: AppRouter.goBack()
        }
    }
}
