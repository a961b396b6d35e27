import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// One row per warehouse: its name and its stock, red when owed, green otherwise.
ColumnLayout {
    id: root
    property var rows: []

    spacing: 0
    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("zunta_stock")
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontTitle
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("quantity")
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontTitle
        }
    }
    Rectangle { Layout.fillWidth: true; Layout.topMargin: 6; implicitHeight: 1; color: AppTheme.grey }
    Item { implicitHeight: 10 }
    ListView {
        id: list
        objectName: "warehouseStock"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: root.rows
        delegate: RowLayout {
            required property var modelData
            width: list.width
            height: 36
            Label {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                horizontalAlignment: Text.AlignHCenter
                text: modelData.warehouse
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: AppTheme.fontFamily
            }
            Rectangle { implicitWidth: 1; Layout.fillHeight: true; color: AppTheme.dragHandle }
            Label {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                horizontalAlignment: Text.AlignHCenter
                text: modelData.qtyText
                color: modelData.negative ? AppTheme.errorRed : AppTheme.success
                font.family: AppTheme.fontFamily
                font.bold: true
                font.pixelSize: modelData.negative ? AppTheme.fontTitle : AppTheme.fontBody
            }
        }
    }
}
