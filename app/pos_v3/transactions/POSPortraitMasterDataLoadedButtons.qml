import QtQuick
import QtQuick.Layouts
import Vendora

// The bottom row while the sale is being built: create, validate (online) and new; a long press
// on new may offer the hold prompt.
RowLayout {
    id: root
    required property POSPortraitWidgetState state
    readonly property real buttonWidth: Window.width / 3.2

    spacing: 0
    Item { Layout.fillWidth: true; Layout.preferredHeight: AppTheme.buttonHeight + 2 * AppTheme.smallSpacing }
    POSButtonWidget {
        objectName: "createButton"
        text: qsTr("create")
        preferredWidth: root.buttonWidth
        isEnabled: root.state.isCreateEnabled
        isLoading: root.state.isLoading || root.state.isSubmitting
        onPressed: root.state.create()
    }
    Item { Layout.fillWidth: true; visible: validate.visible }
    POSButtonWidget {
        id: validate
        objectName: "validateButton"
        visible: root.state.isValidateShown
        text: qsTr("validate")
        preferredWidth: root.buttonWidth
        isEnabled: root.state.isValidateEnabled
        isLoading: root.state.isValidating
        onPressed: root.state.validate()
    }
    Item { Layout.fillWidth: true }
    POSButtonWidget {
        objectName: "newButton"
        text: qsTr("new")
        color: AppTheme.secondary
        preferredWidth: root.buttonWidth
        onPressed: root.state.startNewSale()
        onLongPressed: root.state.holdPrompt()
    }
    Item { Layout.fillWidth: true }
}
