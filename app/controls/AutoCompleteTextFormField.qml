import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A text field that suggests entries of `items` while typing and resolves the text to one entry
// when it is left or submitted; `entryResolved` hands over that entry, or undefined for none.
Item {
    id: root
    property alias items: controller.items
    property alias text: controller.text
    property string hint
    property string labelText
    property bool filled: false
    readonly property alias options: controller.options
    // The text field inside, for focus; and the field that submitting moves to.
    readonly property alias field: field.field
    property alias nextField: field.nextField
    // A control that the suggestions must leave in sight (a form's save button below the field):
    // they open above the field when they would cover it below.
    property Item keepClear
    signal entryResolved(var entry)

    implicitWidth: field.implicitWidth
    implicitHeight: field.implicitHeight

    AutoCompleteTextFormFieldController {
        id: controller
        onResolved: (entry) => root.entryResolved(entry)
    }

    PrimaryTextFormField {
        id: field
        anchors.left: parent.left
        anchors.right: parent.right
        enabled: root.enabled
        label: root.labelText
        hint: root.hint
        filled: root.filled
        text: controller.text
        onEdited: (text) => controller.text = text
        onSubmitted: controller.onFieldSubmitted()
        onFocusMoved: (hasFocus) => controller.onEditingFinished(hasFocus)
        field.Keys.onDownPressed: controller.highlightedIndex = Math.min(controller.highlightedIndex + 1, controller.options.length - 1)
        field.Keys.onUpPressed: controller.highlightedIndex = Math.max(controller.highlightedIndex - 1, 0)
    }

    Popup {
        id: suggestions
        objectName: "suggestions"
        readonly property real maximumHeight: 200
        property bool above: false
        y: suggestions.above ? -height : field.height
        onAboutToShow: suggestions.above = controller.opensAbove(field, root.keepClear, suggestions.maximumHeight)
        width: field.width
        height: Math.min(list.contentHeight, suggestions.maximumHeight)
        padding: 0
        visible: field.field.activeFocus && controller.options.length > 0
        closePolicy: Popup.NoAutoClose
        background: Rectangle {
            color: AppTheme.surface
            layer.enabled: true
            border.color: AppTheme.dragHandle
        }
        contentItem: ListView {
            id: list
            objectName: "suggestionList"
            clip: true
            model: controller.options
            currentIndex: controller.highlightedIndex
            // The highlighted suggestion stays in the middle of the panel.
            highlightRangeMode: ListView.ApplyRange
            preferredHighlightBegin: height / 2 - 24
            preferredHighlightEnd: height / 2 + 24
            ScrollIndicator.vertical: ScrollIndicator {}
            delegate: ItemDelegate {
                id: option
                required property string modelData
                required property int index
                width: ListView.view.width
                padding: 16
                text: option.modelData
                font.family: AppTheme.fontFamily
                font.weight: Font.Medium
                font.pixelSize: AppTheme.fontBody
                background: Rectangle {
                    color: option.index === controller.highlightedIndex ? AppTheme.pressedOverlay : "transparent"
                }
                onClicked: {
                    controller.choose(option.index)
                    field.field.focus = false
                }
            }
        }
    }
}
