import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A module card: its header, then its feature buttons in a row, or selectable tiles in the editor.
AppCard {
    id: root
    property string moduleTitle
    property string moduleRoute
    property url moduleIcon
    property FeatureListModel featureList
    property bool selectionMode: false
    property HomeQuickAccessController quickAccess

    visible: root.featureList !== null && root.featureList.count > 0
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        ModuleHeaderWidget {
            Layout.fillWidth: true
            visible: root.moduleTitle !== ""
            title: root.moduleTitle
            route: root.moduleRoute
            iconSource: root.moduleIcon
            selectionMode: root.selectionMode
        }
        ListView {
            Layout.fillWidth: true
            Layout.preferredHeight: 120
            Layout.margins: AppTheme.smallSpacing
            visible: !root.selectionMode
            orientation: ListView.Horizontal
            spacing: AppTheme.smallSpacing
            clip: true
            model: root.selectionMode ? null : root.featureList
            delegate: FeatureButtonWidget {
                featureList: root.featureList
            }
        }
        Flow {
            Layout.fillWidth: true
            Layout.margins: AppTheme.smallSpacing
            visible: root.selectionMode
            spacing: AppTheme.smallSpacing
            Repeater {
                model: root.selectionMode ? root.featureList : null
                delegate: FeatureSelectionWidget {
                    quickAccess: root.quickAccess
                }
            }
        }
    }
}
