import QtQuick
import QtQuick.Controls
import Vendora

// The pill button that shows a service call's progress and outcome; its controller runs the call.
Item {
    id: root
    required property AppRoundedLoadingButtonController controller
    property string label
    property color color: AppTheme.primary
    readonly property bool busy: root.controller.state !== AppRoundedLoadingButtonController.Idle

    implicitWidth: root.Window.width
    implicitHeight: AppTheme.buttonHeight

    AppLoadingButton {
        anchors.fill: parent
        visible: !root.controller.enabled
        label: root.label
        font.capitalization: Font.AllUppercase
        onTriggered: root.controller.tap()
    }

    // A button, so the keyboard reaches it and Enter or Space sends.
    AbstractButton {
        id: pill
        visible: root.controller.enabled
        anchors.centerIn: parent
        height: parent.height
        width: root.busy ? height : parent.width
        focusPolicy: Qt.StrongFocus
        Behavior on width { NumberAnimation { duration: AppTheme.shapeAnimation; easing.type: Easing.InOutCubic } }
        onClicked: root.controller.tap()

        background: Rectangle {
            radius: height / 2
            color: root.controller.state === AppRoundedLoadingButtonController.Success ? AppTheme.success
                 : root.controller.state === AppRoundedLoadingButtonController.Error ? AppTheme.errorRed
                 : root.color
            Behavior on color { ColorAnimation { duration: AppTheme.shapeAnimation } }
        }
        contentItem: Item {
            Label {
                anchors.centerIn: parent
                visible: root.controller.labelShown
                text: root.label
                color: AppTheme.textOnPrimary
                font.family: AppTheme.fontFamily
                font.bold: true
                font.capitalization: Font.AllUppercase
            }
            CustomLoadingIndicator {
                anchors.centerIn: parent
                light: true
                dotSize: 8
                visible: root.controller.state === AppRoundedLoadingButtonController.Loading
            }
            AppIcon {
                anchors.centerIn: parent
                visible: root.controller.state === AppRoundedLoadingButtonController.Success
                         || root.controller.state === AppRoundedLoadingButtonController.Error
                source: root.controller.state === AppRoundedLoadingButtonController.Success
                        ? "qrc:/Vendora/assets/icons/check.svg" : "qrc:/Vendora/assets/icons/close.svg"
                color: AppTheme.textOnPrimary
                opacity: visible ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: AppTheme.markAnimation } }
            }
        }
    }
}
