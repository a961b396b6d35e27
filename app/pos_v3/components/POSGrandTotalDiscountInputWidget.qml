import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The discount as an amount and as a percentage of the total, side by side; the percentage field
// takes the focus first.
ColumnLayout {
    id: root
    required property POSDiscountDetailsState state
    property string title
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    readonly property real fieldWidth: root.landscape ? Window.width / 5 : Window.width / 3
    readonly property alias amountField: amount
    readonly property alias percentField: percent

    spacing: AppTheme.smallSpacing
    Label {
        horizontalAlignment: Text.AlignLeft
        text: root.title.toLocaleUpperCase()
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontBody
        color: AppTheme.text
    }
    // A long currency name leaves the fields less than their width: they share what the row has.
    RowLayout {
        Layout.fillWidth: true
        spacing: AppTheme.smallSpacing
        TextField {
            id: amount
            objectName: "discountAmountField"
            Layout.fillWidth: true
            Layout.preferredWidth: root.fieldWidth
            Layout.maximumWidth: root.fieldWidth
            text: root.state.valueText
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,9}([.][0-9]{0,2})?/ }
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontTitle
            // The keyboard's field is underlined: the caret alone is easily missed.
            background: AppUnderline { y: parent.height - height; visible: focused; focused: amount.activeFocus }
            onTextEdited: root.state.amountEdited(text)
            onAccepted: percent.forceActiveFocus()
            onEditingFinished: root.state.amountFinished()
            onActiveFocusChanged: if (activeFocus) selectAll()
            Connections {
                target: root.state
                function onAmountReset() { amount.selectAll() }
            }
        }
        Label {
            text: root.state.currency
            font.family: AppTheme.fontFamily
            color: AppTheme.grey
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.preferredHeight: 30
            color: AppTheme.inactive
        }
        TextField {
            id: percent
            objectName: "discountPercentField"
            Layout.fillWidth: true
            Layout.preferredWidth: root.fieldWidth
            Layout.maximumWidth: root.fieldWidth
            focus: true
            text: root.state.percentText
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}([.][0-9]{0,2})?/ }
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontTitle
            background: AppUnderline { y: parent.height - height; visible: focused; focused: percent.activeFocus }
            onTextEdited: root.state.percentEdited(text)
            onEditingFinished: root.state.percentFinished()
            onActiveFocusChanged: if (activeFocus) selectAll()
            Component.onCompleted: forceActiveFocus()
            Connections {
                target: root.state
                function onPercentReset() { percent.selectAll() }
            }
        }
        Label {
            text: "%"
            font.family: AppTheme.fontFamily
            color: AppTheme.grey
        }
    }
}
