import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The error dialog: warning picture, title, the details (expandable, copyable) when given, and "ok".
AppPopup {
    id: root
    property bool hasDetails: false
    property string details
    signal done()

    // Once the pop-up around it is open the keyboard sits on "ok", marked: Enter or Escape closes.
    Component.onCompleted: Qt.callLater(okButton.forceActiveFocus, Qt.TabFocusReason)

    child: Component { WarningImage {} }

    Rectangle {
        visible: root.hasDetails
        Layout.fillWidth: true
        implicitHeight: detailsView.implicitHeight + AppTheme.smallSpacing
        radius: AppTheme.detailsBoxRadius
        border.color: AppTheme.inactive
        TitleDescriptionExpandableWidget {
            id: detailsView
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            title: qsTr("error_details")
            description: root.details
        }
        ToolButton {
            anchors.top: parent.top
            anchors.right: parent.right
            icon.source: "qrc:/Vendora/assets/icons/copy.svg"
            icon.color: AppTheme.primary
            onClicked: AppDialogService.copyToClipboard(root.details)
        }
    }
    AppPrimaryButton {
        id: okButton
        objectName: "errorOkButton"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: root.Window.width / 3
        label: qsTr("ok")
        onClicked: root.done()
    }
}
