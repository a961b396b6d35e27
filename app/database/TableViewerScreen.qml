import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The rows of one table as a grid of texts, with a chooser of the columns shown.
AppDirectionalScaffold {
    id: root
    required property DatabaseViewerController controller
    required property string tableName

    backgroundColor: AppTheme.scaffoldBackground
    Component.onCompleted: Qt.callLater(root.controller.startLoadTable, root.tableName)

    header: CustomAppBar {
        title: root.tableName
        onGoBack: root.controller.resetTable()
    }

    Label {
        objectName: "tableMessage"
        anchors.centerIn: parent
        visible: root.controller.state === DatabaseViewerController.TableError
        text: root.controller.message
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontBody
    }
    CustomLoadingIndicator {
        anchors.centerIn: parent
        visible: root.controller.isLoadingTable
    }
    ColumnLayout {
        anchors.fill: parent
        visible: root.controller.state === DatabaseViewerController.TableLoaded
        spacing: 0
        Button {
            id: chooserButton
            objectName: "columnChooser"
            Layout.alignment: Qt.AlignLeft
            Layout.margins: AppTheme.smallSpacing
            text: "ADD FILTERS"
            font.family: AppTheme.fontFamily
            onClicked: chooser.open()
            Menu {
                id: chooser
                y: chooserButton.height
                Repeater {
                    model: root.controller.rows.columns
                    delegate: MenuItem {
                        required property string modelData
                        text: modelData
                        checkable: true
                        checked: root.controller.rows.visibleColumns.indexOf(modelData) >= 0
                        onToggled: root.controller.rows.setColumnVisible(modelData, checked)
                    }
                }
            }
        }
        HorizontalHeaderView {
            Layout.fillWidth: true
            syncView: table
            clip: true
        }
        TableView {
            id: table
            objectName: "tableRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.controller.rows
            columnWidthProvider: () => 160
            delegate: Rectangle {
                required property string display
                implicitHeight: 40
                color: AppTheme.surface
                border.width: 0.5
                border.color: Qt.rgba(0.62, 0.62, 0.62, 0.5)
                Label {
                    anchors.fill: parent
                    anchors.margins: 4
                    text: parent.display
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: AppTheme.text
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontCaption
                }
            }
        }
    }
}
