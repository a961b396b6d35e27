import QtQuick
import QtQuick.Controls
import Vendora

// A module's features as a list of tabs; the point-of-sale home shows its module with it.
Column {
    id: root
    required property FeatureListModel featureList
    spacing: AppTheme.smallSpacing

    // Gives the keyboard to the first feature, marked as Tab marks it; answers whether there was one.
    function focusFirst() {
        const first = features.itemAt(0)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
        return first !== null
    }

    Repeater {
        id: features
        model: root.featureList
        delegate: AppTabButton {
            objectName: "moduleFeature"
            required property int index
            required property string title
            required property url iconUrl
            width: root.width
            label: title
            iconSource: iconUrl
            onClicked: root.featureList.activate(index)
        }
    }
}
