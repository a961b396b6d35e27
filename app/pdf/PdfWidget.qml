import QtQuick
import QtQuick.Controls
import Vendora

// The document by its controller's state: the pages one under another, the loading indicator,
// or the error with a refresh button.
Item {
    id: root
    required property PdfWidgetController controller

    CustomLoadingIndicator {
        anchors.centerIn: parent
        visible: root.controller.state === PdfWidgetController.Loading
    }
    Column {
        objectName: "pdfError"
        width: parent.width - 2 * AppTheme.spacing
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: root.height / 5
        spacing: 10
        visible: root.controller.state === PdfWidgetController.Error
        Label {
            width: parent.width
            text: root.controller.message
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontCaption
        }
        ToolButton {
            objectName: "pdfRefresh"
            anchors.horizontalCenter: parent.horizontalCenter
            icon.source: "qrc:/Vendora/assets/icons/refresh.svg"
            icon.color: AppTheme.accent
            icon.width: 40
            icon.height: 40
            onClicked: root.controller.startGetReportPDF()
        }
    }
    ListView {
        id: pages
        objectName: "pdfPages"
        anchors.fill: parent
        visible: root.controller.state === PdfWidgetController.Success
        clip: true
        spacing: AppTheme.smallSpacing
        model: root.controller.state === PdfWidgetController.Success ? root.controller.pageCount : 0
        delegate: PdfPageImage {
            id: page
            required property int index
            width: pages.width
            height: pages.width * page.aspectRatio
            document: root.controller.document
            page: page.index
            opacity: 0
            Component.onCompleted: page.opacity = 1
            Behavior on opacity { NumberAnimation { duration: 1000 } }
        }
    }
}
