import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The customer form: a new customer sent whole by the save, or an existing one whose phones,
// e-mails and addresses are sent row by row and whose save sends changed notes. Escape closes it.
Rectangle {
    id: root
    required property POSCustomerDetailsController controller
    // Shown by the dialog service: closing closes its dialog or sheet.
    property bool closesSurface: false
    signal closeRequested()

    color: "white"
    implicitHeight: Math.min(form.implicitHeight + saveButton.implicitHeight + 3 * AppTheme.spacing,
                             (Window.height > 0 ? Window.height : 900) - 100)
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    Keys.onEscapePressed: root.closeRequested()
    onCloseRequested: if (root.closesSurface) AppDialogService.closeTopmost()
    Component.onCompleted: nameField.field.forceActiveFocus()

    Connections {
        target: root.controller
        function onClosed() { root.closeRequested() }
        function onToast(message) { AppDialogService.showToast(message) }
    }

    component SectionHeader: RowLayout {
        property string title
        property bool addEnabled: true
        signal add()
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: parent.title
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
            font.bold: true
        }
        ToolButton {
            objectName: parent.objectName + "Add"
            text: "+"
            enabled: parent.addEnabled
            opacity: enabled ? 1 : 0.5
            font.pixelSize: AppTheme.fontTitle
            onClicked: parent.add()
        }
    }

    component RowButton: ToolButton {
        property bool active: true
        // An absent send button still keeps its room, so the rows line up.
        property bool present: true
        enabled: present && active
        opacity: present ? 1 : 0
        font.pixelSize: AppTheme.fontTitle
        palette.buttonText: active ? AppTheme.primary : AppTheme.grey
        Layout.preferredWidth: 40
    }
    // The send arrow points along the reading direction.
    component SendButton: RowButton {
        id: send
        text: "\u27A4"
        transform: Scale {
            origin.x: send.width / 2
            xScale: AppDirectionality.isRightToLeft ? -1 : 1
        }
    }

    AppFocusScroller {
        flickable: scroll.contentItem
    }

    ScrollView {
        id: scroll
        objectName: "customerFormScroll"
        anchors.fill: parent
        anchors.margins: AppTheme.spacing
        anchors.bottomMargin: saveButton.height + 2 * AppTheme.spacing
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: form
            width: scroll.availableWidth
            spacing: AppTheme.spacing

            POSSelectorWidget {
                Layout.fillWidth: true
                controller: root.controller.customerGroup
                title: qsTr("customerGroup")
                isRequired: true
                isEnabled: !root.controller.isDetailMode
            }
            POSSelectorWidget {
                Layout.fillWidth: true
                controller: root.controller.customerType
                title: qsTr("customerType")
                isRequired: true
                isEnabled: !root.controller.isDetailMode
            }
            POSSelectorWidget {
                Layout.fillWidth: true
                controller: root.controller.territory
                title: qsTr("territory")
                isRequired: true
                isEnabled: !root.controller.isDetailMode
            }
            AppTextFormFieldWithoutAssets {
                id: nameField
                objectName: "customerNameField"
                Layout.fillWidth: true
                label: qsTr("customerName")
                isMandatory: true
                enabled: !root.controller.isDetailMode
                text: root.controller.customerName
                errorText: root.controller.nameError
                onEdited: value => root.controller.customerName = value
            }

            SectionHeader {
                objectName: "phones"
                title: qsTr("phone_number")
                addEnabled: root.controller.hasAddNewPhoneEnabled
                onAdd: root.controller.addPhone()
            }
            Repeater {
                model: root.controller.phoneRows
                RowLayout {
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    POSMobileField {
                        id: phoneField
                        Layout.fillWidth: true
                        label: qsTr("phone_number")
                        isoCode: modelData.isoCode
                        dialCode: modelData.dialCode
                        validationMessage: modelData.error
                        Component.onCompleted: numberField.text = modelData.text
                        onPhoneChanged: phone => root.controller.setPhone(index, numberField.text, phone)
                    }
                    SendButton {
                        objectName: "sendPhone" + index
                        present: root.controller.isDetailMode && index > 0
                        active: modelData.isPending
                        onClicked: root.controller.sendPhone(index)
                    }
                    RowButton {
                        objectName: "removePhone" + index
                        text: "\u2212"
                        visible: modelData.canRemove
                        onClicked: root.controller.removePhone(index)
                    }
                }
            }

            SectionHeader {
                objectName: "emails"
                title: qsTr("email")
                addEnabled: root.controller.hasAddNewEmailEnabled
                onAdd: root.controller.addEmail()
            }
            Repeater {
                model: root.controller.emailRows
                RowLayout {
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    AppTextFormFieldWithoutAssets {
                        Layout.fillWidth: true
                        label: qsTr("email")
                        text: modelData.text
                        errorText: modelData.error
                        inputMethodHints: Qt.ImhEmailCharactersOnly
                        onEdited: value => root.controller.setEmail(index, value)
                    }
                    SendButton {
                        objectName: "sendEmail" + index
                        present: root.controller.isDetailMode
                        active: !modelData.isCreated
                        onClicked: root.controller.sendEmail(index)
                    }
                    RowButton {
                        objectName: "removeEmail" + index
                        text: "\u2212"
                        visible: modelData.canRemove
                        onClicked: root.controller.removeEmail(index)
                    }
                }
            }

            SectionHeader {
                objectName: "addresses"
                title: qsTr("address")
                addEnabled: !root.controller.isAddAddressDisabled
                onAdd: root.controller.addAddress()
            }
            Repeater {
                model: root.controller.addressTitles
                RowLayout {
                    required property string modelData
                    required property int index
                    objectName: "address" + index
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: modelData
                        color: AppTheme.text
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontBody
                        elide: Text.ElideRight
                    }
                    RowButton {
                        objectName: "editAddress" + index
                        text: "\u270E"
                        onClicked: root.controller.editAddress(index)
                    }
                    RowButton {
                        objectName: "removeAddress" + index
                        text: "\u2212"
                        onClicked: root.controller.removeAddress(index)
                    }
                }
            }

            AppTextFormFieldWithoutAssets {
                id: nationalIdField
                Layout.fillWidth: true
                label: qsTr("nationalID")
                text: root.controller.nationalId
                nextField: notesField.field
                onEdited: value => root.controller.nationalId = value
            }
            AppTextFormFieldWithoutAssets {
                id: notesField
                objectName: "notesField"
                Layout.fillWidth: true
                label: qsTr("notes")
                text: root.controller.notes
                onEdited: value => root.controller.notes = value
                field.onAccepted: root.controller.save()
            }
        }
    }

    AppLoadingButton {
        id: saveButton
        objectName: "saveButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppTheme.spacing
        label: qsTr("save")
        backgroundColor: root.controller.isValidCustomer ? AppTheme.primary : AppTheme.grey
        isLoading: root.controller.isLoading
        onTriggered: root.controller.save()
    }
}
