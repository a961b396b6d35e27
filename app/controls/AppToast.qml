import QtQuick
import QtQuick.Controls
import Vendora

// One toast of AppDialogService: a plain text near the bottom, or a coloured card that slides in
// at the top. It floats over dialogs and does not take the keyboard focus.
Popup {
    id: root
    required property int kind
    required property string text
    required property real topOffset
    required property color cardColor
    required property string icon
    required property bool leaving
    readonly property bool plain: root.kind === AppToastModel.Plain
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property real sideInset: AppLayoutMetrics.toastSideInset(root.windowWidth, root.windowHeight)

    z: 1000
    modal: false
    dim: false
    focus: false
    padding: 0
    closePolicy: Popup.NoAutoClose
    background: null
    x: root.plain ? (root.windowWidth - root.width) / 2 : root.sideInset
    y: root.plain ? root.windowHeight * 7 / 8 - root.height : root.leaving ? -root.height : root.topOffset
    opacity: root.plain && root.leaving ? 0 : 1
    Behavior on y { NumberAnimation { duration: AppTheme.toastAnimation; easing.type: Easing.InCubic } }
    Behavior on opacity { NumberAnimation { duration: AppTheme.toastAnimation } }
    // Measured on an unwrapped copy: a wrapping label's implicit width follows its own width, a loop.
    width: root.plain ? Math.min(plainWidth.implicitWidth + 2 * AppTheme.spacing, root.windowWidth - 2 * AppTheme.spacing)
                      : root.windowWidth - 2 * root.sideInset
    enter: Transition {
        NumberAnimation { property: "y"; from: root.plain ? root.y : -root.height; duration: AppTheme.toastAnimation; easing.type: Easing.OutCubic }
    }
    Component.onCompleted: open()

    Text {
        id: plainWidth
        visible: false
        text: root.text
        font: plainLabel.font
    }

    contentItem: Item {
        implicitHeight: root.plain ? plainLabel.implicitHeight + AppTheme.spacing : topLabel.height + 2 * AppTheme.smallSpacing
        LayoutMirroring.enabled: AppDirectionality.isRightToLeft
        LayoutMirroring.childrenInherit: true

        Rectangle {
            anchors.fill: parent
            visible: root.plain
            radius: height / 2
            color: AppTheme.plainToast
            Label {
                id: plainLabel
                anchors.fill: parent
                anchors.margins: AppTheme.smallSpacing
                text: root.text
                color: AppTheme.toastText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
            }
        }
        Rectangle {
            anchors.fill: parent
            visible: !root.plain
            radius: AppTheme.toastRadius
            color: root.cardColor
            Image {
                id: toastIcon
                anchors.left: parent.left
                anchors.leftMargin: AppTheme.spacing
                anchors.verticalCenter: parent.verticalCenter
                source: root.icon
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
                text: root.text
                color: AppTheme.toastText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: AppTheme.fontFamily
                font.bold: true
                font.pixelSize: AppTheme.fontCaption
                fontSizeMode: Text.VerticalFit
                minimumPixelSize: AppTheme.fontSmall
            }
        }
    }
}
