import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The common pop-up frame: a picture or animation, the centred title and the actions under it.
Rectangle {
    id: root
    property string title
    property Component child
    // The wanted content width; 0 lets the content decide.
    property real wantedWidth: 0
    default property alias actions: actionColumn.data

    readonly property real contentWidth: AppLayoutMetrics.popupContentWidth(
        root.wantedWidth, column.implicitWidth, root.Window.width)

    color: AppTheme.surface
    radius: AppTheme.popupRadius
    implicitWidth: root.contentWidth + 2 * AppTheme.spacing * 1.5
    implicitHeight: Math.max(AppTheme.popupMinSize, column.implicitHeight) + 2 * AppTheme.spacing * 1.5

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: root.contentWidth
        spacing: AppTheme.spacing

        Loader {
            Layout.alignment: Qt.AlignHCenter
            sourceComponent: root.child
            visible: root.child !== null
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(titleLabel.implicitHeight, root.Window.height / 2)
            contentWidth: availableWidth
            Label {
                id: titleLabel
                width: parent.width
                text: root.title
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.text
                font.family: AppTheme.fontFamily
                font.bold: true
                font.pixelSize: AppTheme.fontBody
            }
        }
        ColumnLayout {
            id: actionColumn
            Layout.fillWidth: true
            spacing: AppTheme.smallSpacing * 1.5
        }
    }
}
