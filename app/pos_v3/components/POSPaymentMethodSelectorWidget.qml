import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The payment methods as cards, one of them selected: a grid in landscape, a scrolling row in portrait.
ColumnLayout {
    id: root
    required property POSPaymentMethodsModel model
    property string title
    property bool showAmounts: false
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    readonly property int columns: root.model.landscapeColumns(Window.width, root.model.count)
    readonly property int boxHeight: root.model.boxHeight(root.model.count, root.showAmounts, root.landscape)

    spacing: 0

    Label {
        visible: root.title !== ""
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        text: root.title
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: root.landscape ? AppTheme.fontTitle : AppTheme.fontCaption
        color: AppTheme.text
    }
    GridView {
        id: grid
        objectName: "paymentMethods"
        Layout.fillWidth: true
        Layout.preferredHeight: root.boxHeight
        clip: true
        interactive: !root.landscape
        flow: root.landscape ? GridView.FlowLeftToRight : GridView.FlowTopToBottom
        cellWidth: root.landscape ? Math.min(width / root.columns, cellHeight * 2.5) : 160
        cellHeight: root.landscape && root.model.count > 4 ? height / 2 : height
        keyNavigationEnabled: false
        model: root.model
        // The view hands its focus to its current cell, which passes it on to the card.
        delegate: FocusScope {
            required property int index
            required property string title
            required property url iconSource
            required property bool isSelected
            required property string amountText
            width: grid.cellWidth
            height: grid.cellHeight
            PaymentMethodWidget {
                objectName: "paymentMethod_" + parent.index
                anchors.fill: parent
                anchors.margins: 4
                title: parent.title
                iconSource: parent.iconSource
                isSelected: parent.isSelected
                amountText: parent.amountText
                showAmounts: root.showAmounts
                focus: true
                onActiveFocusChanged: if (activeFocus) grid.currentIndex = parent.index
                onClicked: root.model.select(parent.index)
            }
        }
    }
}
