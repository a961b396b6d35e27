import QtQuick
import QtQuick.Controls
import Vendora

// The sign-in style text field: icon in front, optional view behind, a hint that turns red on
// error; submitting leaves the field and moves to the next one when there is one.
TextField {
    id: root
    property string hint
    property bool hasError: false
    property url iconSource
    property Item suffix
    // Checked after every edit while autoValidate is set, else once validate() has been asked.
    property AppFieldValidator validator
    property bool autoValidate: false
    property bool validated: autoValidate
    readonly property string validationError: root.validator && root.validated ? root.validator.validate(root.text) : ""
    // The field that submitting moves to; without one submitting only leaves the field.
    property Item nextField
    // The validator's message is not shown here: an error only colours the hint and the underline.
    readonly property bool showsError: root.hasError || root.validationError !== ""

    function validate() { root.validated = true; return root.validationError === "" }

    placeholderText: root.hint
    placeholderTextColor: root.showsError ? AppTheme.errorRed : AppTheme.grey
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.fontBody
    color: AppTheme.text
    readonly property real iconRoom: root.iconSource.toString() ? AppTheme.iconSize + AppTheme.smallSpacing : 0
    readonly property real suffixRoom: root.suffix ? root.suffix.width + AppTheme.smallSpacing : 0
    leftPadding: AppDirectionality.isRightToLeft ? root.suffixRoom : root.iconRoom
    rightPadding: AppDirectionality.isRightToLeft ? root.iconRoom : root.suffixRoom
    onAccepted: root.nextField ? root.nextField.forceActiveFocus() : (root.focus = false)
    onSuffixChanged: if (root.suffix) root.suffix.parent = suffixHolder

    AppIcon {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        visible: root.iconSource.toString() !== ""
        source: root.iconSource
        color: AppTheme.grey
    }
    Item {
        id: suffixHolder
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: root.suffix ? root.suffix.width : 0
        height: root.suffix ? root.suffix.height : 0
    }
    background: Item {
        implicitHeight: 48
        AppUnderline {
            anchors.bottom: parent.bottom
            width: parent.width
            focused: root.activeFocus
            hasError: root.showsError
        }
    }
}
