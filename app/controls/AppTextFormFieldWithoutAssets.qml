import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A labelled, underlined text field; the label ends in " *" when the field is mandatory and
// submitting only leaves the field.
ColumnLayout {
    id: root
    property string label
    property bool isMandatory: false
    property string errorText
    property alias text: field.text
    property alias inputMethodHints: field.inputMethodHints
    property alias field: field
    signal edited(string text)

    spacing: 2
    Label {
        // Start-aligned in either direction, also for Latin text in Arabic.
        horizontalAlignment: Text.AlignLeft
        text: root.label + (root.isMandatory ? " *" : "")
        color: root.errorText ? AppTheme.errorRed : AppTheme.grey
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
    TextField {
        id: field
        Layout.fillWidth: true
        enabled: root.enabled
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
        color: AppTheme.text
        leftPadding: 0
        rightPadding: 0
        onTextEdited: root.edited(field.text)
        onAccepted: field.focus = false
        background: Item {
            implicitHeight: 36
            AppUnderline {
                anchors.bottom: parent.bottom
                width: parent.width
                focused: field.activeFocus
                hasError: root.errorText !== ""
            }
        }
    }
    Label {
        horizontalAlignment: Text.AlignLeft
        visible: root.errorText !== ""
        text: root.errorText
        color: AppTheme.errorRed
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontSmall
    }
}
