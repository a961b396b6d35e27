import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Route "/contactUs": a message to the service operator, sent once with the user's e-mail address.
AppDirectionalScaffold {
    id: root

    ContactUsController { id: controller }

    header: CustomAppBar {
        title: qsTr("contact_us")
    }

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: content.implicitHeight + 2 * AppTheme.spacing
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            x: AppTheme.spacing
            y: AppTheme.spacing
            width: list.width - 2 * AppTheme.spacing
            spacing: 20

            ContactUsDropDown {
                id: typeField
                objectName: "requestType"
                Layout.fillWidth: true
                titles: controller.requestTypeTitles
                chosen: controller.requestType
                focus: true
                onPicked: (index) => controller.requestType = index
            }
            ContactUsTextField {
                objectName: "requestTitle"
                Layout.fillWidth: true
                hint: qsTr("enter_request_title") + " *"
                lines: 1
                onEdited: (text) => controller.title = text
            }
            ContactUsTextField {
                objectName: "requestDetails"
                Layout.fillWidth: true
                hint: qsTr("enter_request_details") + " *"
                lines: 8
                onEdited: (text) => controller.details = text
            }
        }
    }

    footer: Item {
        implicitHeight: AppTheme.buttonHeight + 2 * AppTheme.spacing
        AppRoundedLoadingButton {
            objectName: "sendButton"
            anchors.fill: parent
            anchors.margins: AppTheme.spacing
            controller: controller.sendButton
            label: qsTr("submit")
        }
    }
}
