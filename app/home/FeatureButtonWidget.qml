import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A feature button: its icon above its title; a tap opens the feature.
ItemDelegate {
    id: root
    required property int index
    required property string title
    required property url icon
    property FeatureListModel featureList

    width: 100
    height: 120
    onClicked: root.featureList.activate(root.index)

    contentItem: ColumnLayout {
        spacing: AppTheme.smallSpacing
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            radius: 14
            color: AppTheme.avatarDisc
            Image {
                anchors.centerIn: parent
                source: root.icon
                sourceSize.width: 28
                sourceSize.height: 28
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: root.title
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
        }
    }
}
