import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Asks for the current code of a protected feature; closes with true once a valid one is typed.
Rectangle {
    id: root
    required property ValidateTOTPController controller

    color: AppTheme.surface
    radius: AppTheme.sheetRadius
    // Narrower on a phone-sized window, where the six cells still fit.
    implicitWidth: Math.min(420, root.Window.width - 2 * AppTheme.smallSpacing)
    implicitHeight: column.implicitHeight + 2 * AppTheme.spacing
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    // Once the pop-up around it is open.
    Component.onCompleted: Qt.callLater(codeInput.forceActiveFocus)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: AppTheme.spacing
        spacing: AppTheme.smallSpacing

        ToolButton {
            objectName: "closeButton"
            Layout.alignment: Qt.AlignRight
            icon.source: "qrc:/Vendora/assets/icons/close.svg"
            icon.color: AppTheme.text
            onClicked: root.controller.dismiss()
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("please_enter_totp")
            // At the reading direction's start, also for a Latin title in Arabic.
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
        }
        Label {
            objectName: "featureTitle"
            Layout.fillWidth: true
            text: root.controller.featureTitle
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontTitle
        }
        // Six cells, always left to right; the digits go to one hidden input.
        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: AppTheme.smallSpacing
            implicitWidth: cells.implicitWidth
            implicitHeight: cells.implicitHeight
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            TextInput {
                id: codeInput
                objectName: "codeInput"
                anchors.fill: parent
                opacity: 0
                maximumLength: 6
                inputMethodHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                text: root.controller.code
                onTextEdited: root.controller.code = text
                Keys.onEscapePressed: root.controller.dismiss()
            }
            Row {
                id: cells
                spacing: AppTheme.smallSpacing
                Repeater {
                    model: 6
                    delegate: Rectangle {
                        required property int index
                        readonly property bool filled: index < root.controller.code.length
                        width: 44
                        height: 52
                        radius: AppTheme.sheetRadius
                        color: AppTheme.surface
                        border.width: index === root.controller.code.length && codeInput.activeFocus ? 2 : 1
                        border.color: index === root.controller.code.length ? AppTheme.primary : AppTheme.grey
                        Label {
                            anchors.centerIn: parent
                            text: parent.filled ? root.controller.code.charAt(parent.index) : ""
                            opacity: parent.filled ? 1 : 0
                            color: AppTheme.text
                            font.family: AppTheme.fontFamily
                            font.bold: true
                            font.pixelSize: AppTheme.fontLarge
                            Behavior on opacity { NumberAnimation { duration: 300 } }
                        }
                    }
                }
            }
            TapHandler { onTapped: codeInput.forceActiveFocus() }
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: AppTheme.smallSpacing
            text: qsTr("enter_totp_hint") + " " + root.controller.featureTitle + " " + qsTr("enter_totp_hint_2")
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.grey
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
        }
    }
}
