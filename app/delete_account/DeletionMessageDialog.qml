import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A message of the deletion flow; only its "ok" closes it.
Rectangle {
    id: root
    required property string text

    color: AppTheme.surface
    radius: AppTheme.sheetRadius
    implicitWidth: 400
    implicitHeight: column.implicitHeight + 2 * AppTheme.spacing * 1.5
    Component.onCompleted: Qt.callLater(okButton.forceActiveFocus, Qt.TabFocusReason)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: AppTheme.spacing * 1.5
        spacing: AppTheme.spacing

        Label {
            objectName: "deletionMessage"
            Layout.fillWidth: true
            text: root.text
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
        }
        AppLoadingButton {
            id: okButton
            Layout.fillWidth: true
            label: qsTr("ok")
            backgroundColor: AppTheme.primary
            onTriggered: AppDialogService.closeTopmost()
            Keys.onReturnPressed: AppDialogService.closeTopmost()
        }
    }
}
