import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The kit's labelled text field with its hint, a text or a view after the value and a small error
// line; without a label it is the plain underlined field of the kit's forms.
ColumnLayout {
    id: root
    property string label
    property string hint
    property string suffixText
    property string errorText
    property bool filled: false
    property alias text: field.text
    property alias field: field
    // A view shown behind the value, in place of the suffix text.
    property Item suffixView
    // Checked after every edit while autoValidate is set, else once validate() has been asked.
    property AppFieldValidator validator
    property bool autoValidate: false
    property bool validated: autoValidate
    readonly property string validationError: root.validator && root.validated ? root.validator.validate(root.text) : ""
    // The field that submitting moves to; without one submitting only leaves the field.
    property Item nextField

    function validate() { root.validated = true; return root.validationError === "" }
    readonly property string shownError: root.errorText !== "" ? root.errorText : root.validationError.trim()
    readonly property bool showsError: root.errorText !== "" || root.validationError !== ""
    signal edited(string text)
    signal submitted(string text)
    signal focusMoved(bool hasFocus)

    spacing: 2
    onSuffixViewChanged: if (root.suffixView) root.suffixView.parent = suffixHolder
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
        readonly property real suffixRoom: (root.suffixView ? root.suffixView.width : suffix.implicitWidth) + AppTheme.smallSpacing
        leftPadding: AppDirectionality.isRightToLeft ? field.suffixRoom : 0
        rightPadding: AppDirectionality.isRightToLeft ? 0 : field.suffixRoom
        onTextEdited: root.edited(field.text)
        onAccepted: {
            root.submitted(field.text)
            root.nextField ? root.nextField.forceActiveFocus() : (field.focus = false)
        }
        onActiveFocusChanged: root.focusMoved(field.activeFocus)
        Label {
            horizontalAlignment: Text.AlignLeft
            id: suffix
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.suffixView
            text: root.suffixText
            color: AppTheme.grey
            font: field.font
        }
        Item {
            id: suffixHolder
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: root.suffixView ? root.suffixView.width : 0
            height: root.suffixView ? root.suffixView.height : 0
        }
        background: Rectangle {
            implicitHeight: 40
            color: root.filled ? AppTheme.filledField : "transparent"
            AppUnderline {
                anchors.bottom: parent.bottom
                width: parent.width
                focused: field.activeFocus
                hasError: root.showsError
            }
        }
    }
    Label {
        horizontalAlignment: Text.AlignLeft
        visible: root.shownError !== ""
        text: root.shownError
        color: AppTheme.errorRed
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontSmall
    }
}
