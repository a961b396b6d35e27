import QtQuick
import QtQuick.Controls
import Vendora

// The applied sort and filters as small red badges, centred and wrapped; a tap reports whether
// the sort badge or a filter badge was tapped.
Flow {
    id: root
    property var criteria: []
    signal tapped(bool isSort)

    spacing: 4
    layoutDirection: AppDirectionality.isRightToLeft ? Qt.RightToLeft : Qt.LeftToRight

    Repeater {
        model: root.criteria
        delegate: AbstractButton {
            id: badge
            required property var modelData
            objectName: "badge_" + badge.modelData.value
            implicitWidth: label.implicitWidth + 2 * AppTheme.smallSpacing
            implicitHeight: label.implicitHeight + 8
            onClicked: root.tapped(badge.modelData.isSort)
            background: Rectangle {
                radius: height / 2
                color: AppTheme.primary
            }
            contentItem: Label {
                id: label
                text: badge.modelData.value
                color: AppTheme.textOnPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontCaption
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
