import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A feature as a selectable tile of the quick-access editor.
ItemDelegate {
    id: root
    required property string featureId
    required property string title
    required property url iconUrl
    property HomeQuickAccessController quickAccess
    readonly property bool selected: root.quickAccess !== null && root.quickAccess.selectedIds.indexOf(root.featureId) >= 0

    width: AppTheme.featureTileWidth
    // A long title takes more lines rather than being cut.
    height: Math.max(120, implicitHeight)
    focusPolicy: Qt.StrongFocus
    onClicked: root.quickAccess.toggle(root.featureId)

    topPadding: AppTheme.smallSpacing
    contentItem: ColumnLayout {
        spacing: AppTheme.smallSpacing / 2
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
            radius: 14
            color: root.selected ? AppTheme.primary : AppTheme.avatarDisc
            AppIcon {
                anchors.centerIn: parent
                source: root.iconUrl
                size: 28
                color: root.selected ? AppTheme.textOnPrimary : AppTheme.secondary
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            text: root.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 3
            color: root.selected ? AppTheme.primary : AppTheme.text
            font.family: AppTheme.fontFamily
            font.bold: root.selected
            font.pixelSize: AppTheme.fontCaption
        }
        Item { Layout.fillHeight: true }
    }
}
