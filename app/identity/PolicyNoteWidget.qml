import QtQuick
import QtQuick.Controls
import Vendora

// The terms and privacy note with its two links; the information screen shows its longer form.
Label {
    id: root
    property bool moreInfo: false

    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
    textFormat: Text.StyledText
    color: AppTheme.grey
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.fontCaption
    linkColor: AppTheme.primary
    text: (root.moreInfo ? qsTr("policy_more_info") : qsTr("policy")) + "<br>"
          + "<a href=\"privacy\">" + qsTr("privacy_policy") + "</a> &amp; "
          + "<a href=\"terms\">" + qsTr("terms_and_conditions") + "</a>"
    onLinkActivated: (link) => link === "privacy" ? PolicyLinks.openPrivacyPolicy() : PolicyLinks.openTermsAndConditions()

    HoverHandler {
        enabled: root.hoveredLink !== ""
        cursorShape: Qt.PointingHandCursor
    }
}
