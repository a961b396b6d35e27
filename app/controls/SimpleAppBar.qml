import QtQuick
import QtQuick.Controls
import Vendora

// The plain app bar: white, the centred title and a leading button (a black back arrow by default).
ToolBar {
    id: root
    property string title
    property Component leadingButton: backArrow
    signal goBack()

    implicitHeight: AppTheme.appBarHeight
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true
    background: Rectangle { color: AppTheme.surface }
    onGoBack: AppRouter.goBack()

    Loader {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.leadingButton
    }
    Label {
        anchors.centerIn: parent
        text: root.title
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontBody
    }
    Component {
        id: backArrow
        ToolButton {
            icon.source: (AppDirectionality.isRightToLeft ? "qrc:/Vendora/assets/icons/back_rtl.svg" : "qrc:/Vendora/assets/icons/back.svg")
            icon.color: AppTheme.textOnSurface
            icon.width: AppTheme.appBarIconSize
            icon.height: AppTheme.appBarIconSize
            onClicked: root.goBack()
        }
    }
}
