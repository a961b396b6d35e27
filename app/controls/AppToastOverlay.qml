import QtQuick
import QtQuick.Controls
import Vendora

// Draws the toasts of AppDialogService over everything; it takes no input.
Item {
    id: root
    readonly property real sideInset: AppLayoutMetrics.toastSideInset(root.width, root.height)

    Repeater {
        model: AppDialogService.toasts
        delegate: Item {
            id: toast
            required property int kind
            required property string text
            required property real topOffset
            required property color cardColor
            required property string icon
            readonly property bool plain: toast.kind === AppToastModel.Plain

            width: root.width
            height: root.height
            LayoutMirroring.enabled: AppDirectionality.isRightToLeft
            LayoutMirroring.childrenInherit: true

            Rectangle {
                visible: toast.plain
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: parent.height / 8
                width: Math.min(plainLabel.implicitWidth + 2 * AppTheme.spacing, parent.width - 2 * AppTheme.spacing)
                height: plainLabel.implicitHeight + AppTheme.spacing
                radius: height / 2
                color: AppTheme.plainToast
                Label {
                    id: plainLabel
                    anchors.fill: parent
                    anchors.margins: AppTheme.smallSpacing
                    text: toast.text
                    color: "white"
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontBody
                }
            }

            Rectangle {
                id: card
                visible: !toast.plain
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: root.sideInset
                anchors.rightMargin: root.sideInset
                y: toast.topOffset
                height: topLabel.height + 2 * AppTheme.smallSpacing
                radius: AppTheme.toastRadius
                color: toast.cardColor

                NumberAnimation on y {
                    from: -card.height
                    to: toast.topOffset
                    duration: AppTheme.toastAnimation
                    easing.type: Easing.OutCubic
                }
                Image {
                    id: toastIcon
                    anchors.left: parent.left
                    anchors.leftMargin: AppTheme.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    source: toast.icon
                    sourceSize.width: AppTheme.iconSize
                    sourceSize.height: AppTheme.iconSize
                }
                Label {
                    id: topLabel
                    anchors.left: toastIcon.right
                    anchors.right: parent.right
                    anchors.leftMargin: AppTheme.spacing
                    anchors.rightMargin: AppTheme.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    height: AppTheme.toastTextHeight
                    text: toast.text
                    color: "white"
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    font.family: AppTheme.fontFamily
                    font.bold: true
                    font.pixelSize: AppTheme.fontCaption
                    fontSizeMode: Text.VerticalFit
                    minimumPixelSize: AppTheme.fontSmall
                }
            }
        }
    }
}
