import QtQuick
import QtQuick.Controls
import Vendora

// The tables of a database file; a tap opens a table's rows.
AppDirectionalScaffold {
    id: root
    required property DatabaseViewerController controller

    backgroundColor: AppTheme.scaffoldBackground
    header: CustomAppBar {
        title: root.controller.fileName
    }

    CustomLoadingIndicator {
        anchors.centerIn: parent
        visible: root.controller.state === DatabaseViewerController.Initializing
    }
    Label {
        objectName: "databaseMessage"
        anchors.centerIn: parent
        visible: root.controller.state === DatabaseViewerController.Error
        text: root.controller.message
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontBody
    }
    ListView {
        objectName: "tableList"
        anchors.fill: parent
        visible: root.controller.state !== DatabaseViewerController.Initializing
                 && root.controller.state !== DatabaseViewerController.Error
        model: root.controller.tableNames
        delegate: ItemDelegate {
            required property string modelData
            width: ListView.view.width
            icon.source: "qrc:/Vendora/assets/icons/table.svg"
            icon.color: AppTheme.primary
            text: modelData
            font.family: AppTheme.fontFamily
            onClicked: root.controller.openTable(modelData)
        }
    }
}
