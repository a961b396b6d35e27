import QtQuick
import Vendora

// The jump buttons of the point-of-sale app bar, in the order the controller gives them.
Row {
    id: root
    required property POSFeaturesButtonsController controller

    Repeater {
        model: root.controller.buttons
        delegate: POSFeatureAppBarButton {
            required property var modelData
            label: modelData.label
            routeName: modelData.routeName
            onJumpRequested: root.controller.press(routeName)
        }
    }
}
