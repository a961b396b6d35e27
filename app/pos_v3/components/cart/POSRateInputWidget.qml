import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The price per unit after discount, with the line's currency after it.
ColumnLayout {
    id: root
    property string text
    property string currency
    property alias field: input
    signal edited(string text)

    spacing: 2
    Item { implicitHeight: root.Window.width > root.Window.height ? 2 : 10 }
    Label {
        text: qsTr("price")
        color: AppTheme.grey
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
    RowLayout {
        TextField {
            id: input
            objectName: "rateField"
            Layout.fillWidth: true
            text: root.text
            // Figures at the field's start under the caption, also in Arabic.
            horizontalAlignment: TextInput.AlignLeft
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,9}([.][0-9]{0,2})?/ }
            background: null
            font.family: AppTheme.fontFamily
            onTextEdited: root.edited(input.text)
        }
        Label {
            text: root.currency
            font.bold: true
            font.family: AppTheme.fontFamily
        }
    }
    AppUnderline { Layout.fillWidth: true; focused: input.activeFocus }
}
