import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A titled amount field bound to a number; with isStatic it only shows the amount.
ColumnLayout {
    id: root
    property real value
    property string title
    property string currency
    property bool allowNegative: false
    property real nullValue: 0
    property bool isStatic: false
    property int radixCount: 2
    readonly property alias field: field
    // Every edit, with the amount it stands for.
    signal valueEdited(real value)

    spacing: 2
    // The amount follows its value, except while the cashier is typing it.
    onValueChanged: if (root.isStatic || !field.activeFocus) input.show(root.value, root.radixCount)
    POSAmountInput {
        id: input
        allowNegative: root.allowNegative
        nullValue: root.nullValue
        Component.onCompleted: show(root.value, root.radixCount)
    }
    // The row stands as high in Arabic as in English: the title's line is as high as a Latin one,
    // the amount takes the Latin font itself.
    Label {
        Layout.preferredHeight: AppTheme.lineHeight(font.pixelSize)
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        text: root.title
        color: input.errorText !== "" ? AppTheme.errorRed : AppTheme.grey
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
    TextField {
        id: field
        Layout.fillWidth: true
        // Under the title's start, also in Arabic.
        horizontalAlignment: TextInput.AlignLeft
        enabled: !root.isStatic
        text: input.text
        color: root.isStatic ? AppTheme.grey : AppTheme.text
        font.family: AppTheme.latinFontFamily
        font.pixelSize: AppTheme.fontBody
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        validator: RegularExpressionValidator { regularExpression: root.allowNegative ? /-?[0-9]{0,9}([.][0-9]{0,2})?/ : /[0-9]{0,9}([.][0-9]{0,2})?/ }
        background: null
        leftPadding: 0
        rightPadding: 0
        onActiveFocusChanged: if (activeFocus) selectAll()
        onTextEdited: { input.text = text; root.valueEdited(input.value) }
        // Right after the number, as the read-only amounts read; the anchors turn with the language.
        Label {
            objectName: "amountCurrency"
            visible: root.currency !== ""
            anchors.left: parent.left
            anchors.leftMargin: field.leftPadding + field.contentWidth + AppTheme.smallSpacing
            anchors.baseline: parent.baseline
            text: root.currency
            color: AppTheme.grey
            font.family: AppTheme.latinFontFamily
            font.pixelSize: AppTheme.fontBody
        }
    }
    AppUnderline {
        Layout.fillWidth: true
        focused: field.activeFocus
    }
    Label {
        visible: input.errorText !== ""
        horizontalAlignment: Text.AlignLeft
        text: input.errorText
        color: AppTheme.errorRed
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontSmall
        Layout.preferredHeight: AppTheme.lineHeight(font.pixelSize)
        verticalAlignment: Text.AlignVCenter
    }
}
