import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Sign-in with organisation code, user id and password, or through an identity provider.
AppDirectionalScaffold {
    id: root
    backgroundColor: AppTheme.primary

    LoginScreenController { id: controller }
    // The keyboard starts in the first field still to fill.
    Component.onCompleted: [organizationField, userIdField, passwordField][controller.firstEmptyField].forceActiveFocus()
    Connections {
        target: controller
        function onFieldToCorrect(field) { [organizationField, userIdField, passwordField][field].forceActiveFocus() }
    }

    AppBackgroundWidget { anchors.fill: parent }

    ColumnLayout {
        id: page
        // A window too short for the whole form below the full band and logo (360 by 640) draws
        // them tighter, so the form and its foot show without scrolling or with little of it.
        readonly property real roomyHeight: AppTheme.spacing + 64 + AppTheme.smallSpacing + 65 + 2 * AppTheme.spacing
                                            + form.implicitHeight + 3 * AppTheme.spacing
        readonly property bool tight: page.height < page.roomyHeight

        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: page.tight ? 56 : 64
            Layout.topMargin: page.tight ? 0 : AppTheme.spacing

            AppErrorWidget {
                id: errorCard
                objectName: "loginErrorCard"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width - 2 * AppTheme.spacing, 480)
                height: parent.height - AppTheme.smallSpacing
                visible: controller.messageVisible && controller.errorText !== ""
                message: controller.errorText
                onDismissed: controller.hideMessage()
                onVisibleChanged: if (visible) swipe.close()
            }

            Row {
                anchors.centerIn: parent
                visible: !errorCard.visible
                spacing: AppTheme.spacing
                LayoutMirroring.enabled: false

                AbstractButton {
                    objectName: "englishButton"
                    anchors.verticalCenter: parent.verticalCenter
                    // Tab reaches it, a click leaves the keyboard in the field being filled.
                    focusPolicy: Qt.TabFocus
                    text: qsTr("en")
                    font.family: AppTheme.fontFamily
                    font.bold: !AppLocalizations.isSelectedLanguageRTL
                    font.pixelSize: AppLocalizations.isSelectedLanguageRTL ? AppTheme.fontBody : AppTheme.fontLarge
                    contentItem: Label {
                        text: parent.text
                        font: parent.font
                        color: AppLocalizations.isSelectedLanguageRTL ? AppTheme.whiteTranslucent : AppTheme.textOnPrimary
                    }
                    onClicked: controller.selectLanguage("en")
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 20
                    color: AppTheme.textOnPrimary
                }
                AbstractButton {
                    objectName: "arabicButton"
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.TabFocus
                    text: qsTr("ar")
                    font.family: "Noto Sans Arabic"
                    font.bold: AppLocalizations.isSelectedLanguageRTL
                    font.pixelSize: AppLocalizations.isSelectedLanguageRTL ? AppTheme.fontLarge : AppTheme.fontBody
                    contentItem: Label {
                        text: parent.text
                        font: parent.font
                        color: AppLocalizations.isSelectedLanguageRTL ? AppTheme.textOnPrimary : AppTheme.whiteTranslucent
                    }
                    onClicked: controller.selectLanguage("ar")
                }
            }
        }

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: page.tight ? 0 : AppTheme.smallSpacing
            Layout.bottomMargin: page.tight ? AppTheme.spacing : AppTheme.spacing * 2
            // Drawn smaller from the same picture: a changing source size would draw it anew.
            Layout.preferredHeight: page.tight ? 48 : -1
            Layout.preferredWidth: page.tight && implicitHeight > 0 ? implicitWidth * 48 / implicitHeight : -1
            source: "qrc:/Vendora/assets/logo.svg"
            sourceSize.height: 65
            fillMode: Image.PreserveAspectFit
            smooth: true
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 520
            Layout.alignment: Qt.AlignHCenter
            radius: AppTheme.cardRadius
            color: AppTheme.surface

            Flickable {
                id: scroller
                anchors.fill: parent
                anchors.margins: page.tight ? AppTheme.spacing : AppTheme.spacing * 1.5
                contentHeight: form.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollIndicator.vertical: ScrollIndicator {}

                // Tab into a control below the fold scrolls it into sight.
                AppFocusScroller { flickable: scroller }

                ColumnLayout {
                    id: form
                    width: scroller.width
                    spacing: AppTheme.smallSpacing

                    AppTextFormField {
                        id: organizationField
                        objectName: "organizationCodeField"
                        Layout.fillWidth: true
                        hint: qsTr("organization_code")
                        iconSource: "qrc:/Vendora/assets/organization.svg"
                        hasError: controller.organizationCodeError
                        nextField: userIdField
                        text: controller.organizationCode
                        onTextEdited: controller.organizationCode = text
                        onActiveFocusChanged: if (activeFocus) controller.clearFieldError(LoginScreenController.OrganizationCode)
                    }
                    AppTextFormField {
                        id: userIdField
                        objectName: "userIdField"
                        Layout.fillWidth: true
                        hint: qsTr("user_id")
                        iconSource: "qrc:/Vendora/assets/user-id.svg"
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        hasError: controller.userIdError
                        nextField: passwordField
                        text: controller.userId
                        onTextEdited: controller.userId = text
                        onActiveFocusChanged: if (activeFocus) controller.clearFieldError(LoginScreenController.UserId)
                    }
                    AppTextFormField {
                        id: passwordField
                        objectName: "passwordField"
                        Layout.fillWidth: true
                        hint: qsTr("password")
                        iconSource: "qrc:/Vendora/assets/password-new.svg"
                        echoMode: controller.passwordHidden ? TextInput.Password : TextInput.Normal
                        hasError: controller.passwordError
                        text: controller.password
                        onTextEdited: controller.password = text
                        onAccepted: controller.login()
                        onActiveFocusChanged: if (activeFocus) controller.clearFieldError(LoginScreenController.Password)
                        suffix: ToolButton {
                            objectName: "passwordVisibilityButton"
                            width: AppTheme.iconSize + AppTheme.smallSpacing
                            height: width
                            icon.source: controller.passwordHidden ? "qrc:/Vendora/assets/see-password.svg" : "qrc:/Vendora/assets/hide.svg"
                            icon.color: AppTheme.grey
                            onClicked: controller.togglePasswordHidden()
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: AppTheme.spacing

                        FlatButton {
                            objectName: "loginTextButton"
                            text: qsTr("login")
                            font.bold: true
                            font.pixelSize: AppTheme.fontLarge
                            enabled: !controller.busy
                            onClicked: controller.login()
                        }
                        Item { Layout.fillWidth: true }
                        RoundButton {
                            objectName: "loginButton"
                            Layout.preferredWidth: 56
                            Layout.preferredHeight: 56
                            enabled: !controller.busy
                            onClicked: controller.login()
                            background: Rectangle {
                                radius: width / 2
                                color: AppTheme.primary
                            }
                            contentItem: Item {
                                AppIcon {
                                    anchors.centerIn: parent
                                    visible: !controller.busy
                                    source: AppDirectionality.isRightToLeft ? "qrc:/Vendora/assets/icons/back.svg" : "qrc:/Vendora/assets/icons/forward.svg"
                                    color: AppTheme.textOnPrimary
                                }
                                CustomLoadingIndicator {
                                    anchors.centerIn: parent
                                    visible: controller.busy
                                    light: true
                                    dotSize: 6
                                }
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: AppTheme.spacing
                        spacing: AppTheme.smallSpacing
                        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.inactive }
                        Label {
                            text: qsTr("option_sign")
                            color: AppTheme.grey
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontCaption
                        }
                        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.inactive }
                    }

                    Row {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: AppTheme.smallSpacing
                        spacing: AppTheme.spacing * 2
                        Repeater {
                            model: [
                                { icon: "qrc:/Vendora/assets/window_icon.svg", provider: "microsoft", name: "microsoftButton" },
                                { icon: "qrc:/Vendora/assets/apple_icon.svg", provider: "apple", name: "appleButton" }
                            ]
                            delegate: RoundButton {
                                required property var modelData
                                objectName: modelData.name
                                width: 52
                                height: 52
                                flat: true
                                onClicked: modelData.provider === "microsoft" ? controller.onMicrosoftLogin() : controller.onAppleLogin()
                                background: Rectangle {
                                    radius: width / 2
                                    color: AppTheme.surface
                                    border.color: AppTheme.inactive
                                }
                                contentItem: Image {
                                    source: modelData.icon
                                    sourceSize.width: AppTheme.iconSize
                                    sourceSize.height: AppTheme.iconSize
                                    fillMode: Image.Pad
                                }
                            }
                        }
                    }

                    PolicyNoteWidget {
                        Layout.fillWidth: true
                        Layout.topMargin: AppTheme.spacing
                    }

                    Label {
                        objectName: "versionLine"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: controller.versionLine
                        color: AppTheme.grey
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontSmall
                    }
                }
            }
        }
    }
}
