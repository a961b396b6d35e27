import QtQuick
import QtQuick.Controls
import Vendora

// The applied sort and filters as small red badges from the start of the line, wrapped; a tap
// reports whether the sort badge or a filter badge was tapped.
Flow {
    id: root
    property var criteria: []
    signal tapped(bool isSort)

    spacing: 4
    // From the reading direction's start, whether or not a screen around mirrors its layout.
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft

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
