import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Route "/about/info": the maker, the about text, the policy note and the version line.
AppDirectionalScaffold {
    id: root
    backgroundColor: AppTheme.scaffoldBackground

    InfoScreenController { id: controller }

    header: CustomAppBar {
        title: qsTr("more_info")
    }

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: content.implicitHeight + 2 * AppTheme.spacing
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            x: AppTheme.spacing
            y: AppTheme.spacing
            width: list.width - 2 * AppTheme.spacing
            spacing: AppTheme.spacing

            AppCard {
                Layout.fillWidth: true
                ColumnLayout {
                    width: list.width - 2 * AppTheme.spacing - 2 * AppTheme.smallSpacing
                    spacing: 20
                    Image {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: AppTheme.spacing
                        source: "qrc:/Vendora/assets/corvane.png"
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.leftMargin: AppTheme.spacing
                        Layout.rightMargin: AppTheme.spacing
                        text: qsTr("about")
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        color: AppTheme.text
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontBody
                    }
                    PolicyNoteWidget {
                        Layout.fillWidth: true
                        Layout.bottomMargin: AppTheme.spacing
                        moreInfo: true
                    }
                }
            }
            AppCard {
                Layout.fillWidth: true
                // The version line reads left to right in every language. Outside production it opens
                // the log list: on a double tap, or from the keyboard.
                AbstractButton {
                    objectName: "versionLine"
                    width: list.width - 2 * AppTheme.spacing - 2 * AppTheme.smallSpacing
                    padding: AppTheme.smallSpacing
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    enabled: controller.canOpenLogs
                    focusPolicy: Qt.StrongFocus
                    onDoubleClicked: controller.startOpenLogger()
                    Keys.onReturnPressed: controller.startOpenLogger()
                    Keys.onEnterPressed: controller.startOpenLogger()
                    Keys.onSpacePressed: controller.startOpenLogger()
                    contentItem: Label {
                        horizontalAlignment: Text.AlignLeft
                        text: controller.versionLine
                        color: AppTheme.text
                        font.family: AppTheme.fontFamily
                        font.bold: true
                        font.pixelSize: AppTheme.fontBody
                    }
                }
            }
        }
    }
}
