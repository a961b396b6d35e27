import QtQuick
import QtQuick.Controls
import Vendora

// A module's features as a list of tabs; the point-of-sale home shows its module with it.
Column {
    id: root
    required property FeatureListModel featureList
    spacing: AppTheme.smallSpacing

    Repeater {
        model: root.featureList
        delegate: AppTabButton {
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
