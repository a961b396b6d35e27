import QtQuick
import QtQuick.Controls
import Vendora

// What the screen keeps saying about its last send (a lost answer, a refusal) beside its buttons,
// until the controller clears it; nothing while there is nothing to say.
Rectangle {
    id: root
    property string text

    objectName: "sendNotice"
    visible: root.text !== ""
    implicitHeight: visible ? message.implicitHeight + 2 * AppTheme.smallSpacing : 0
    radius: AppTheme.detailsBoxRadius
    color: AppTheme.primaryPale
    border.color: AppTheme.primary

    Label {
        id: message
        anchors.fill: parent
        anchors.margins: AppTheme.smallSpacing
        text: root.text
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
        color: AppTheme.text
    }
}
