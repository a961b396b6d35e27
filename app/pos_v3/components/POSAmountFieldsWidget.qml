import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The payment block of checkout: the amount paid with the selected method and what remains.
RowLayout {
    id: root
    required property POSAmountFieldsController controller
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    readonly property alias paidField: paid.field

    visible: root.controller.isShown
    spacing: AppTheme.spacing

    // In landscape the two fields share the column, each at most 230 wide; their labels stay level
    // when a refusal below the amount takes more lines.
    Rectangle {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: root.landscape
        Layout.maximumWidth: root.landscape ? 230 : Number.POSITIVE_INFINITY
        Layout.preferredWidth: root.landscape ? 230 : root.Window.width / 2
        Layout.preferredHeight: paid.implicitHeight + AppTheme.smallSpacing
        color: AppTheme.surface
        radius: AppTheme.detailsBoxRadius
        AppTextFormFieldWithoutAssets {
            id: paid
            objectName: "amountPaidField"
            anchors.fill: parent
            anchors.margins: AppTheme.smallSpacing / 2
            label: qsTr("amount_paid")
            text: root.controller.paidText
            errorText: root.controller.paidError
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            field.validator: RegularExpressionValidator { regularExpression: /[0-9]{0,9}([.][0-9]{0,2})?/ }
            field.focus: root.landscape
            // The buttons that act on the amount come next in the Tab order.
            keepsFocusOnSubmit: true
            field.onActiveFocusChanged: if (field.activeFocus) field.selectAll()
            onEdited: text => root.controller.paidText = text
        }
    }
    Rectangle {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: root.landscape
        Layout.maximumWidth: root.landscape ? 230 : Number.POSITIVE_INFINITY
        Layout.preferredWidth: root.landscape ? 230 : root.Window.width / 2 - 40
        Layout.preferredHeight: remaining.implicitHeight + AppTheme.smallSpacing
        color: AppTheme.surface
        radius: AppTheme.detailsBoxRadius
        AppTextFormFieldWithoutAssets {
            id: remaining
            objectName: "remainingField"
            anchors.fill: parent
            anchors.margins: AppTheme.smallSpacing / 2
            label: qsTr("remaining")
            text: root.controller.remainingText
            field.readOnly: true
            field.activeFocusOnTab: false
            // A large amount is drawn smaller to stay whole inside its box.
            field.font.pixelSize: Math.max(AppTheme.fontSmall, Math.min(AppTheme.fontBody,
                                           Math.floor(AppTheme.fontBody * remaining.field.width / Math.max(remainingWidth.advanceWidth, 1))))
            TextMetrics {
                id: remainingWidth
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
                text: remaining.text
            }
        }
    }
}
