import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A module card: its header, then its feature buttons, or selectable tiles in the editor. The
// buttons wrap onto more rows where the window is narrow, so every feature shows at a glance.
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

    // Gives the keyboard to the header, marked as Tab marks it; answers whether it took it.
    function focusHeader() {
        if (!header.visible || header.focusPolicy === Qt.NoFocus)
            return false
        header.forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        ModuleHeaderWidget {
            id: header
            objectName: "moduleHeader"
            Layout.fillWidth: true
            visible: root.moduleTitle !== ""
            title: root.moduleTitle
            route: root.moduleRoute
            iconSource: root.moduleIcon
            selectionMode: root.selectionMode
        }
        Flow {
            id: buttons
            objectName: "featureButtons"
            // The buttons narrow, down to a floor, to keep one row in a small window; below it they wrap.
            readonly property int count: root.featureList ? root.featureList.count : 0
            readonly property real tileWidth: Math.max(AppTheme.featureTileMinWidth,
                Math.min(AppTheme.featureTileWidth, Math.floor((width - (count - 1) * spacing) / Math.max(1, count))))

            Layout.fillWidth: true
            Layout.margins: AppTheme.smallSpacing
            visible: !root.selectionMode
            spacing: AppTheme.smallSpacing / 2
            Repeater {
                model: root.selectionMode ? null : root.featureList
                delegate: FeatureButtonWidget {
                    width: buttons.tileWidth
                    featureList: root.featureList
                }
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
