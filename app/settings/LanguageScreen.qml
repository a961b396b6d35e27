import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Route "/settings": the app's languages; "confirm" applies and stores the one chosen.
AppDirectionalScaffold {
    id: root

    LanguageScreenController { id: controller }
    // The keyboard starts on the language in use, marked, whence the cashier moves to another.
    StackView.onActivated: languages.itemAt(Math.max(0, controller.languages.indexOf(controller.chosenLanguage))).choice.forceActiveFocus(Qt.TabFocusReason)

    header: CustomAppBar {
        title: qsTr("language").toUpperCase()
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 30
        anchors.rightMargin: 30
        anchors.topMargin: 40
        spacing: 0

        Repeater {
            id: languages
            model: controller.languages
            delegate: ColumnLayout {
                id: language
                required property string modelData
                required property int index
                readonly property alias choice: choice
                Layout.fillWidth: true
                spacing: 20

                ItemDelegate {
                    id: choice
                    objectName: "language:" + language.modelData
                    Layout.fillWidth: true
                    padding: 0
                    focusPolicy: Qt.StrongFocus
                    onClicked: controller.chosenLanguage = language.modelData
                    Keys.onReturnPressed: controller.chosenLanguage = language.modelData
                    contentItem: RowLayout {
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: language.modelData
                            color: AppTheme.text
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontBody
                        }
                        Image {
                            objectName: "checkMark"
                            visible: controller.chosenLanguage === language.modelData
                            source: "qrc:/Vendora/assets/check.svg"
                            sourceSize.width: 20
                            sourceSize.height: 20
                        }
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 20
                    implicitHeight: 0.5
                    color: AppTheme.grey
                }
            }
        }
        AppLoadingButton {
            objectName: "confirmButton"
            Layout.fillWidth: true
            Layout.topMargin: 40
            label: qsTr("confirm")
            backgroundColor: AppTheme.primary
            isLoading: controller.busy
            onTriggered: controller.confirm()
            Keys.onReturnPressed: controller.confirm()
        }
    }
}
