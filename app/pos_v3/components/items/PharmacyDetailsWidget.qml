import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The drug page of an item: its drug facts as rows, then its description as rich text that loads nothing.
ScrollView {
    id: root
    required property ItemDetailsController details

    contentWidth: availableWidth
    ColumnLayout {
        x: 30
        width: root.availableWidth - 60
        spacing: 6
        Repeater {
            model: root.details.pharmacyRows
            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                Label {
                    Layout.preferredWidth: 300
                    text: modelData.title
                    color: AppTheme.grey
                    font.family: AppTheme.fontFamily
                }
                TextEdit {
                    Layout.fillWidth: true
                    text: modelData.value
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.family: AppTheme.fontFamily
                    font.bold: true
                }
            }
        }
        Label {
            Layout.topMargin: 12
            text: qsTr("description")
            font.family: AppTheme.fontFamily
            font.bold: true
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: root.Window.height * 0.4
            border.color: AppTheme.dragHandle
            radius: 6
            ScrollView {
                anchors.fill: parent
                anchors.margins: 8
                contentWidth: availableWidth
                TextEdit {
                    objectName: "itemDescription"
                    width: parent.width
                    textFormat: TextEdit.RichText
                    text: root.details.descriptionHtml
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.family: AppTheme.fontFamily
                }
            }
        }
    }
}
