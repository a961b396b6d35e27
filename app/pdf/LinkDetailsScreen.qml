import QtQuick
import QtQuick.Controls
import Vendora

// A document of the service with a menu of its actions; with autoPrint it is printed once shown.
AppDirectionalScaffold {
    id: root
    property string url
    property bool autoPrint: false
    // {id, title} per action: "DownloadPDF", "SharePDF", "PrintPDF".
    property var actions: []
    readonly property alias controller: controller

    backgroundColor: AppTheme.scaffoldBackground

    PdfWidgetController {
        id: controller
        url: root.url
        autoPrint: root.autoPrint
    }
    Component.onCompleted: controller.startGetReportPDF()

    header: CustomAppBar {
        title: root.title
    }

    PdfWidget {
        anchors.fill: parent
        controller: controller
    }
    RoundButton {
        objectName: "actionsButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppTheme.spacing
        width: 56
        height: 56
        visible: root.actions.length > 0
        icon.source: "qrc:/Vendora/assets/icons/more_horiz.svg"
        icon.color: AppTheme.textOnPrimary
        background: Rectangle {
            radius: width / 2
            color: AppTheme.primary
        }
        onClicked: controller.showActions(root.actions)
    }
}
