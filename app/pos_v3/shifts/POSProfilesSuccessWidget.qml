import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The profile picker and, once a profile is chosen, one opening amount per payment method.
ColumnLayout {
    id: root
    required property POSOpenShiftController controller

    spacing: AppTheme.spacing
    // The keyboard starts at the profile once the profiles are shown, marked as a keyboard focus.
    onVisibleChanged: if (visible) profileSelector.tile.forceActiveFocus(Qt.TabFocusReason)

    POSCardWidget {
        objectName: "profileCard"
        Layout.fillWidth: true
        title: qsTr("choose_profile")

        POSSelectorWidget {
            id: profileSelector
            objectName: "profileSelector"
            width: parent.width
            controller: root.controller.profileSelector
            title: qsTr("pos_profile")
            isRequired: true
            isEnabled: !root.controller.isShiftOpened
            emptyView: "qrc:/Vendora/pos_v3/shifts/POSNoProfilesView.qml"
        }
    }
    POSCardWidget {
        objectName: "openingAmountsCard"
        Layout.fillWidth: true
        visible: root.controller.profileSelector.hasSelection
        title: qsTr("opening_amount")

        Repeater {
            model: root.controller.openingAmounts

            POSAmountWidget {
                required property var modelData
                objectName: "openingAmount_" + modelData.id
                width: parent.width
                title: modelData.title
                value: modelData.openingAmount
                nullValue: -Infinity
                isStatic: root.controller.isShiftOpened
                onValueEdited: (amount) => modelData.openingAmount = amount
            }
        }
    }
    Item {
        Layout.preferredHeight: Qt.inputMethod.keyboardRectangle.height + 120
    }
}
