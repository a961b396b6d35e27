import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Route "/sideMenu": the user's profile and the settings links, the account deletion and the sign-out.
AppDirectionalScaffold {
    id: root
    backgroundColor: AppTheme.scaffoldBackground

    SideMenuController { id: controller }
    // The keyboard starts on the first item.
    StackView.onActivated: (generatorGroup.visible ? generatorGroup : mainGroup).focusFirst()

    header: CustomAppBar {
        title: qsTr("settings").toUpperCase()
        hasBackButton: false
        hasHome: true
    }

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: content.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            x: AppTheme.spacing
            y: 20
            width: list.width - 2 * AppTheme.spacing
            spacing: AppTheme.spacing

            Rectangle {
                objectName: "profileCard"
                Layout.fillWidth: true
                implicitHeight: profile.implicitHeight + 2 * AppTheme.spacing
                color: AppTheme.surface
                radius: AppTheme.sheetRadius
                RowLayout {
                    id: profile
                    anchors.fill: parent
                    anchors.margins: AppTheme.spacing
                    spacing: AppTheme.smallSpacing
                    ProfilePicturePlaceholder {
                        imageUrl: controller.profileImageUrl
                        size: 48
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: controller.fullName
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            color: AppTheme.text
                            font.family: AppTheme.fontFamily
                            font.bold: true
                            font.pixelSize: AppTheme.fontTitle
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: AppTheme.smallSpacing
                            Image {
                                visible: controller.companyLogoUrl.toString() !== "" && status === Image.Ready
                                Layout.preferredWidth: 30
                                Layout.preferredHeight: 30
                                source: controller.companyLogoUrl
                                fillMode: Image.PreserveAspectFit
                                cache: true
                            }
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: controller.companyLine
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                                color: AppTheme.grey
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.fontCaption
                            }
                        }
                    }
                }
            }
            SideMenuGroup {
                id: generatorGroup
                objectName: "generatorGroup"
                Layout.fillWidth: true
                visible: controller.generatorItems.length > 0
                items: controller.generatorItems
                onActivated: (route) => controller.activate(route)
            }
            SideMenuGroup {
                id: mainGroup
                objectName: "mainGroup"
                Layout.fillWidth: true
                items: controller.mainItems
                onActivated: (route) => controller.activate(route)
            }
        }
    }
}
