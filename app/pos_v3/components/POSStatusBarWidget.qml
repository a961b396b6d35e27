import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The bar under the point-of-sale app bar: online or offline, an optional message and the count
// of sales still to send; a tap anywhere on it reports tapped().
Rectangle {
    id: root
    // The app's connectivity state; any object with an isOnline property.
    required property QtObject offlineController
    property string message
    property int unsyncedCount: 0
    readonly property bool isOnline: root.offlineController ? root.offlineController.isOnline === true : false
    signal tapped()

    implicitHeight: AppTheme.statusBarHeight
    implicitWidth: root.Window.width
    color: root.isOnline ? AppTheme.success : AppTheme.errorRed
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    TapHandler {
        onTapped: root.tapped()
    }
    RowLayout {
        anchors.fill: parent
        spacing: 0
        Item { Layout.fillWidth: true }
        Label {
            text: root.isOnline ? qsTr("online") : qsTr("offline")
            font.capitalization: Font.AllUppercase
            color: AppTheme.textOnPrimary
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontCaption
        }
        Item { Layout.fillWidth: true }
        Label {
            visible: root.message !== ""
            text: root.message
            color: AppTheme.textOnPrimary
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontCaption
        }
        Item { Layout.fillWidth: true; visible: root.message !== "" }
        AppIcon {
            visible: root.unsyncedCount < 1
            source: "qrc:/Vendora/assets/icons/done_all.svg"
            color: AppTheme.textOnPrimary
            size: 18
        }
        Label {
            visible: root.unsyncedCount >= 1
            text: qsTr("unsynced") + ": " + root.unsyncedCount
            color: AppTheme.textOnPrimary
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontCaption
        }
        Item { Layout.fillWidth: true }
    }
}
