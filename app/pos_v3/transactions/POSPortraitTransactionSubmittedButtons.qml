import QtQuick
import QtQuick.Layouts
import Vendora

// The bottom row of a submitted sale: print (reprint once printed, with the count) and a new sale
// without a question.
RowLayout {
    id: root
    required property POSPortraitWidgetState state
    readonly property real buttonWidth: Window.width / 3.2

    spacing: 0
    Item { Layout.fillWidth: true; Layout.preferredHeight: AppTheme.buttonHeight + 2 * AppTheme.smallSpacing }
    POSButtonWidget {
        objectName: "printButton"
        text: root.state.printCount > 0 ? qsTr("reprint") : qsTr("print")
        preferredWidth: root.buttonWidth
        badgeCount: root.state.printCount
        isLoading: root.state.isLoading
        onPressed: root.state.print()
    }
    Item { Layout.fillWidth: true }
    POSButtonWidget {
        objectName: "newButton"
        text: qsTr("new")
        color: AppTheme.secondary
        preferredWidth: root.buttonWidth
        onPressed: root.state.startNewSaleAfterSubmitted()
    }
    Item { Layout.fillWidth: true }
}
