import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A line's discount per unit as an amount and as a percentage of the unit price; the editor's
// controller keeps the two in step.
ColumnLayout {
    id: root
    required property CartLineDetailsController controller
    property string title
    property bool isEnabled: true
    property alias amountField: amount
    property alias percentField: percent
    readonly property bool landscape: root.Window.width > root.Window.height

    spacing: 2
    Label {
        text: root.title
        color: AppTheme.grey
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
    // The two fields share what the labels leave of the widget's own width, up to their usual
    // width: the sheet's margins, a scroll bar or a long currency name must not push them out.
    // Their figures start under the title, also in Arabic.
    RowLayout {
        Layout.fillWidth: true
        spacing: 4
        TextField {
            id: amount
            objectName: "discountAmountField"
            Layout.preferredWidth: root.landscape ? 90 : root.Window.width / 3
            Layout.fillWidth: true
            Layout.maximumWidth: Layout.preferredWidth
            text: root.controller.discountValueText
            horizontalAlignment: TextInput.AlignLeft
            enabled: root.isEnabled
            color: root.isEnabled ? AppTheme.text : AppTheme.grey
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,9}([.][0-9]{0,2})?/ }
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            // The keyboard's field is underlined: the caret alone is easily missed.
            background: AppUnderline { y: parent.height - height; visible: focused; focused: amount.activeFocus }
            font.family: AppTheme.fontFamily
            onTextEdited: { root.controller.discountValueText = amount.text; if (root.controller.onDiscountAmountTyped()) amount.selectAll() }
            onEditingFinished: root.controller.onDiscountAmountTyped()
        }
        Label { text: root.controller.currencyTitle; font.family: AppTheme.fontFamily }
        Rectangle { width: 1; Layout.fillHeight: true; color: AppTheme.dragHandle }
        TextField {
            id: percent
            objectName: "discountPercentField"
            Layout.preferredWidth: root.landscape ? 80 : root.Window.width / 3
            Layout.fillWidth: true
            Layout.maximumWidth: Layout.preferredWidth
            text: root.controller.discountPercentText
            horizontalAlignment: TextInput.AlignLeft
            enabled: root.isEnabled
            color: root.isEnabled ? AppTheme.text : AppTheme.grey
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}([.][0-9]{0,2})?/ }
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            background: AppUnderline { y: parent.height - height; visible: focused; focused: percent.activeFocus }
            font.family: AppTheme.fontFamily
            onTextEdited: { root.controller.discountPercentText = percent.text; if (root.controller.onDiscountPercentTyped()) percent.selectAll() }
            onEditingFinished: root.controller.onDiscountAmountTyped()
        }
        Label { text: "%"; font.family: AppTheme.fontFamily }
    }
    Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.dragHandle }
}
