import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Items that could replace the chosen one, with a price range to narrow them. Focus starts in
// "from"; Tab moves to "to" and the search icon; Enter in either field searches.
ColumnLayout {
    id: root
    required property POSAlternativesController alternatives
    readonly property bool landscape: root.Window.width > root.Window.height

    spacing: 8
    Component.onCompleted: fromField.field.forceActiveFocus()

    component PriceField: ColumnLayout {
        property alias label: caption.text
        property alias field: input
        spacing: 0
        Label { id: caption; font.family: AppTheme.fontFamily; font.pixelSize: AppTheme.fontCaption; color: AppTheme.grey }
        TextField {
            id: input
            implicitWidth: root.landscape ? 65 : 45
            implicitHeight: 36
            font.family: AppTheme.fontFamily
            validator: RegularExpressionValidator { regularExpression: /[0-9.]*/ }
            onAccepted: root.alternatives.search(fromField.field.text, toField.field.text)
        }
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 12
        Label { text: qsTr("price"); font.family: AppTheme.fontFamily; font.bold: true }
        PriceField { id: fromField; objectName: "priceFrom"; label: qsTr("from") }
        Rectangle { implicitWidth: 12; implicitHeight: 1; color: AppTheme.grey }
        PriceField {
            id: toField
            objectName: "priceTo"
            label: qsTr("to")
            field.onTextEdited: root.alternatives.toEdited(toField.field.text)
        }
        AbstractButton {
            objectName: "searchAlternatives"
            implicitWidth: 32; implicitHeight: 32
            contentItem: AppIcon { source: "qrc:/Vendora/assets/icons/search.svg"; size: 24; color: AppTheme.primary }
            onClicked: root.alternatives.search(fromField.field.text, toField.field.text)
            Keys.onReturnPressed: clicked()
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 5
        Layout.rightMargin: 5
        CartTableTitleWidget { caption: "item_name"; Layout.preferredWidth: root.width * 0.4 }
        CartTableTitleWidget { caption: "unit_price"; Layout.preferredWidth: root.width * 0.4 }
        Item { Layout.preferredWidth: root.width * 0.2 }
    }
    Rectangle { Layout.alignment: Qt.AlignHCenter; implicitWidth: 490; implicitHeight: 1; color: AppTheme.dragHandle }
    ListView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: 200
        clip: true
        model: root.alternatives.rows
        delegate: RowLayout {
            required property var modelData
            required property int index
            width: ListView.view.width
            height: 44
            CartLineWidget { title: modelData.title; Layout.preferredWidth: root.width * 0.4 }
            CartLineWidget { title: modelData.priceText; Layout.preferredWidth: root.width * 0.4 }
            Item {
                Layout.preferredWidth: root.width * 0.2
                implicitHeight: 28
                AbstractButton {
                    anchors.centerIn: parent
                    implicitWidth: 28; implicitHeight: 28
                    contentItem: AppIcon { source: "qrc:/Vendora/assets/more_info.svg"; size: 22; color: AppTheme.grey }
                    onClicked: root.alternatives.showInfo(index)
                }
            }
        }
    }
}
