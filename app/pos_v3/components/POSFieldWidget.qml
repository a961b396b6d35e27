import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A titled required text field bound to a text; the field starts with the value it is given.
ColumnLayout {
    id: root
    property string value
    property string title
    readonly property alias field: field
    // Every edit, with the trimmed text.
    signal valueEdited(string value)

    spacing: 2
    POSFieldInput {
        id: input
        Component.onCompleted: text = root.value
    }
    Label {
        horizontalAlignment: Text.AlignLeft
        text: root.title
        color: input.errorText !== "" ? AppTheme.errorRed : AppTheme.grey
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
    TextField {
        id: field
        Layout.fillWidth: true
        text: input.text
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
        background: null
        leftPadding: 0
        rightPadding: 0
        onTextEdited: { input.text = text; root.valueEdited(input.value) }
    }
    AppUnderline {
        Layout.fillWidth: true
    }
    Label {
        visible: input.errorText !== ""
        horizontalAlignment: Text.AlignLeft
        text: input.errorText
        color: AppTheme.errorRed
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontSmall
    }
}
