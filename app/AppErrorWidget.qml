import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// An error line on a card that can be swiped away; swiping it away, or pressing it (also with
// Enter or Space), reports dismissed().
SwipeDelegate {
    id: root
    property string message
    signal dismissed()

    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true
    swipe.left: Item { width: root.width; height: root.height }
    swipe.right: Item { width: root.width; height: root.height }
    swipe.onCompleted: root.dismissed()
    onClicked: root.dismissed()
    background: Rectangle {
        color: AppTheme.surface
        radius: 8
        border.color: AppTheme.inactive
    }

    contentItem: RowLayout {
        spacing: AppTheme.smallSpacing
        Image {
            source: "qrc:/Vendora/assets/error-marker.svg"
            sourceSize.width: 20
            sourceSize.height: 20
            Layout.alignment: Qt.AlignVCenter
        }
        Label {
            Layout.fillWidth: true
            text: root.message
            color: AppTheme.error
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
        }
    }
}
