import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The kit's labelled text field with its hint, a text after the value and a small error line.
ColumnLayout {
    id: root
    property string label
    property string hint
    property string suffixText
    property string errorText
    property bool filled: false
    property alias text: field.text
    property alias field: field
    signal edited(string text)
    signal submitted(string text)
    signal focusMoved(bool hasFocus)

    spacing: 2
    Label {
        // Start-aligned in either direction, also for Latin text in Arabic.
        horizontalAlignment: Text.AlignLeft
        visible: root.label !== ""
        text: root.label
        color: AppTheme.grey
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
    TextField {
        id: field
        Layout.fillWidth: true
        enabled: root.enabled
        placeholderText: root.hint
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
        color: AppTheme.text
        readonly property real suffixRoom: suffix.implicitWidth + AppTheme.smallSpacing
        leftPadding: AppDirectionality.isRightToLeft ? field.suffixRoom : 0
        rightPadding: AppDirectionality.isRightToLeft ? 0 : field.suffixRoom
        onTextEdited: root.edited(field.text)
        onAccepted: root.submitted(field.text)
        onActiveFocusChanged: root.focusMoved(field.activeFocus)
        Label {
            horizontalAlignment: Text.AlignLeft
            id: suffix
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.suffixText
            color: AppTheme.grey
            font: field.font
        }
        background: Rectangle {
            implicitHeight: 40
            color: root.filled ? AppTheme.filledField : "transparent"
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
