import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A quantity field between a minus and a plus button; every change is reported by edited().
ColumnLayout {
    id: root
    property string title
    property string text
    property bool isEnabled: true
    // 0: no upper limit for the plus button.
    property real maxValue: 0
    // A returned quantity keeps both buttons between 0 and maxValue.
    property bool isReturn: false
    property alias field: input
    signal edited(string text)
    // Plus was pressed with the quantity at maxValue already.
    signal limitReached()

    spacing: 2
    Item { implicitHeight: root.Window.width > root.Window.height ? 6 : 10 }
    Label {
        text: root.title
        color: AppTheme.grey
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
    RowLayout {
        spacing: 4
        QuantityStepButton {
            objectName: "quantityMinus"
            iconName: "minus_circle"
            active: root.isEnabled
            onClicked: root.edited(root.isReturn ? QuantityText.returnMinus(input.text, root.maxValue) : QuantityText.minus(input.text))
        }
        TextField {
            id: input
            objectName: "quantityField"
            Layout.fillWidth: true
            text: root.text
            enabled: root.isEnabled
            horizontalAlignment: TextInput.AlignHCenter
            inputMethodHints: Qt.ImhDigitsOnly
            // A sign is let through so that a negative quantity is refused with a message, not turned positive.
            validator: RegularExpressionValidator { regularExpression: /-?[0-9.]*/ }
            background: null
            font.family: AppTheme.fontFamily
            onTextEdited: root.edited(input.text)
        }
        QuantityStepButton {
            objectName: "quantityPlus"
            iconName: "plus_circle"
            active: root.isEnabled
            onClicked: QuantityText.atLimit(input.text, root.maxValue, root.isReturn) ? root.limitReached()
                       : root.edited(root.isReturn ? QuantityText.returnPlus(input.text, root.maxValue) : QuantityText.plus(input.text, root.maxValue))
        }
    }
    AppUnderline { Layout.fillWidth: true; focused: input.activeFocus }
}
