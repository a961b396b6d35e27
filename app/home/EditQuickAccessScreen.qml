import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The quick-access editor: every way out stores the choice.
AppDirectionalScaffold {
    id: root
    readonly property HomeQuickAccessController quickAccess: HomeControllerRegistry.quickAccess

    // Every way out (the arrow, "done", Escape, a sign-out) takes the page off the stack, and
    // the choice is stored then.
    StackView.onRemoved: if (root.quickAccess) root.quickAccess.setFeatures()

    header: CustomAppBar {}

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: content.implicitHeight + 2 * AppTheme.spacing
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            x: AppTheme.spacing
            width: list.width - 2 * AppTheme.spacing
            spacing: AppTheme.smallSpacing

            Label {
                Layout.fillWidth: true
                text: qsTr("add_to_quick_access")
                color: AppTheme.text
                font.family: AppTheme.fontFamily
                font.bold: true
                font.pixelSize: AppTheme.fontLarge
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("add_to_quick_access_message")
                wrapMode: Text.WordWrap
                color: AppTheme.grey
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
            }
            Repeater {
                model: root.quickAccess ? root.quickAccess.modules : null
                delegate: HomeModuleWidget {
                    required property string title
                    required property string route
                    required property url iconUrl
                    required property FeatureListModel features
                    Layout.fillWidth: true
                    moduleTitle: title
                    moduleRoute: route
                    moduleIcon: iconUrl
                    featureList: features
                    selectionMode: true
                    quickAccess: root.quickAccess
                }
            }
        }
    }

    footer: AppPrimaryButton {
        objectName: "doneButton"
        label: qsTr("done")
        font.capitalization: Font.AllUppercase
        onClicked: AppRouter.goBack()
    }
}
