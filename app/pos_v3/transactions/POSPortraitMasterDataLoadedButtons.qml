import QtQuick
import QtQuick.Layouts
import Vendora

// The bottom row while the sale is being built: create, validate (online) and new; a long press
// on new may offer the hold prompt.
RowLayout {
    id: root
    required property POSTransactionsScreenController screen
    required property POSPortraitWidgetState state
    readonly property real buttonWidth: Window.width / 3.2

    spacing: 0
    Item { Layout.fillWidth: true; Layout.preferredHeight: AppTheme.buttonHeight + 2 * AppTheme.smallSpacing }
    POSButtonWidget {
        objectName: "createButton"
        text: qsTr("create")
        preferredWidth: root.buttonWidth
        isEnabled: root.screen.hasLines && root.screen.createEnabled
        isLoading: root.screen.isBusy
        onPressed: root.screen.createSale()
    }
    Item { Layout.fillWidth: true; visible: validate.visible }
    POSButtonWidget {
        id: validate
        objectName: "validateButton"
        visible: root.screen.isOnline
        text: qsTr("validate")
        preferredWidth: root.buttonWidth
        isEnabled: root.screen.validateEnabled
        isLoading: root.screen.isValidating
        onPressed: root.screen.validate()
    }
    Item { Layout.fillWidth: true }
    POSButtonWidget {
        objectName: "newButton"
        text: qsTr("new")
        color: AppTheme.secondary
        preferredWidth: root.buttonWidth
        onPressed: root.screen.newSale()
        onLongPressed: root.state.holdPrompt()
    }
    Item { Layout.fillWidth: true }
}
