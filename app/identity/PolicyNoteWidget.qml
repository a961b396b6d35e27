import QtQuick
import QtQuick.Controls
import Vendora

// The terms and privacy note with its two links; the information screen shows its longer form.
Column {
    id: root
    property bool moreInfo: false

    spacing: 2
    Label {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: AppTheme.grey
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
        text: root.moreInfo ? qsTr("policy_more_info") : qsTr("policy")
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        AppLinkButton {
            objectName: "privacyPolicyLink"
            text: qsTr("privacy_policy")
            onClicked: PolicyLinks.openPrivacyPolicy()
        }
        Label {
            text: "&"
            color: AppTheme.grey
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
        }
        AppLinkButton {
            objectName: "termsLink"
            text: qsTr("terms_and_conditions")
            onClicked: PolicyLinks.openTermsAndConditions()
        }
    }
}
