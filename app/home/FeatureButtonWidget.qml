import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A feature button: its icon above its title; a tap opens the feature.
ItemDelegate {
    id: root
    required property int index
    required property string title
    required property url iconUrl
    property FeatureListModel featureList

    objectName: "featureButton"
    width: AppTheme.featureTileWidth
    // A long title takes more lines rather than being cut.
    height: Math.max(120, implicitHeight)
    focusPolicy: Qt.StrongFocus
    onClicked: root.featureList.activate(root.index)

    topPadding: AppTheme.smallSpacing
    contentItem: ColumnLayout {
        spacing: AppTheme.smallSpacing / 2
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
            radius: 14
            color: AppTheme.avatarDisc
            Image {
                anchors.centerIn: parent
                source: root.iconUrl
                sourceSize.width: 28
                sourceSize.height: 28
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            text: root.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 3
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
        }
        Item { Layout.fillHeight: true }
    }
}
