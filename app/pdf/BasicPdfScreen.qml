import QtQuick
import Vendora

// A document of the service alone, under its title.
AppDirectionalScaffold {
    id: root
    property string url
    // Accepted and not used.
    property var actions: []
    readonly property alias controller: controller

    backgroundColor: AppTheme.scaffoldBackground

    PdfWidgetController {
        id: controller
        url: root.url
    }
    Component.onCompleted: controller.startGetReportPDF()

    header: CustomAppBar {
        title: root.title
    }

    PdfWidget {
        anchors.fill: parent
        controller: controller
    }
}
