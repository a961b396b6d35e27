import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A labelled, underlined text field; the label ends in " *" when the field is mandatory and
// submitting leaves the field, for the next one when it is given, unless it keeps the keyboard.
ColumnLayout {
    id: root
    property string label
    property bool isMandatory: false
    property string errorText
    property alias text: field.text
    property alias inputMethodHints: field.inputMethodHints
    property alias field: field
    // Checked after every edit while autoValidate is set, else once validate() has been asked.
    property AppFieldValidator validator
    property bool autoValidate: false
    property bool validated: autoValidate
    readonly property string validationError: root.validator && root.validated ? root.validator.validate(root.text) : ""
    // The field that submitting moves to; without one submitting only leaves the field.
    property Item nextField
    // Submitting leaves the keyboard in the field, so that Tab goes on from it.
    property bool keepsFocusOnSubmit: false

    function validate() { root.validated = true; return root.validationError === "" }
    readonly property string shownError: root.errorText !== "" ? root.errorText : root.validationError.trim()
    readonly property bool showsError: root.errorText !== "" || root.validationError !== ""
    signal edited(string text)

    spacing: 2
    Label {
        // Start-aligned in either direction, also for Latin text in Arabic.
        horizontalAlignment: Text.AlignLeft
        text: root.label + (root.isMandatory ? " *" : "")
        color: root.showsError ? AppTheme.errorRed : AppTheme.grey
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
    TextField {
        id: field
        Layout.fillWidth: true
        // Under its label's start, also for numbers and Latin text in Arabic.
        horizontalAlignment: TextInput.AlignLeft
        enabled: root.enabled
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
        color: AppTheme.text
        leftPadding: 0
        rightPadding: 0
        onTextEdited: root.edited(field.text)
        onAccepted: root.nextField ? root.nextField.forceActiveFocus() : (field.focus = root.keepsFocusOnSubmit)
        background: Item {
            implicitHeight: 36
            AppUnderline {
                anchors.bottom: parent.bottom
                width: parent.width
                focused: field.activeFocus
                hasError: root.showsError
            }
        }
    }
    Label {
        // A long reason wraps inside the field's width instead of running past it.
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        visible: root.shownError !== ""
        text: root.shownError
        color: AppTheme.errorRed
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontSmall
    }
}
