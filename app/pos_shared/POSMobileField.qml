import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A phone number with its country: the selector opens as a drop-down list in landscape and as a
// dialog in portrait; the number is checked as the user types.
ColumnLayout {
    id: root
    property string label
    // Empty: Saudi Arabia, and the dial code of the country.
    property string isoCode
    property string dialCode
    // The form's own complaint, shown when the number itself is fine.
    property string validationMessage
    readonly property alias phoneNumber: controller.phoneNumber
    readonly property alias isValid: controller.isValid
    readonly property alias numberField: numberField
    signal phoneChanged(string phoneNumber)

    spacing: 2

    POSMobileFieldController {
        id: controller
        isoCode: root.isoCode
        dialCode: root.dialCode
        onPhoneNumberEdited: phone => root.phoneChanged(phone)
        onCountryChanged: countryPopup.close()
    }

    // A phone number reads left to right in Arabic too: the dial code stays before the number.
    RowLayout {
        Layout.fillWidth: true
        spacing: AppTheme.smallSpacing
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        Button {
            id: countryButton
            objectName: "countrySelector"
            flat: true
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
            text: controller.countryLabel
            onClicked: countryPopup.open()
        }

        TextField {
            id: numberField
            objectName: "numberField"
            Layout.fillWidth: true
            placeholderText: root.label
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
            inputMethodHints: Qt.ImhDialableCharactersOnly
            horizontalAlignment: TextInput.AlignLeft
            onTextEdited: controller.edit(text)
        }
    }

    Label {
        objectName: "errorLabel"
        Layout.fillWidth: true
        visible: text !== ""
        text: controller.errorText !== "" ? controller.errorText : root.validationMessage
        color: AppTheme.errorRed
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }

    Popup {
        id: countryPopup
        objectName: "countryPopup"
        readonly property bool landscape: AppLayoutMetrics.isLandscape(root.Window.width, root.Window.height)
        parent: landscape ? countryButton : Overlay.overlay
        x: landscape ? 0 : (parent.width - width) / 2
        y: landscape ? countryButton.height : (parent.height - height) / 2
        width: landscape ? 320 : parent.width - 2 * AppTheme.spacing
        height: landscape ? 360 : parent.height * 0.7
        modal: !landscape
        // Keeps the drop-down inside the window when the button sits at its right edge (Arabic).
        margins: AppTheme.smallSpacing
        focus: true
        onOpened: searchField.forceActiveFocus()
        onClosed: numberField.forceActiveFocus()

        contentItem: ColumnLayout {
            spacing: AppTheme.smallSpacing
            TextField {
                id: searchField
                objectName: "countrySearch"
                Layout.fillWidth: true
                placeholderText: qsTr("search")
                font.family: AppTheme.fontFamily
                onTextEdited: controller.countryFilter = text
                onAccepted: controller.selectFirstMatch()
                Keys.onDownPressed: countryList.forceActiveFocus()
            }
            ListView {
                id: countryList
                objectName: "countryList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: controller.countries
                keyNavigationEnabled: true
                delegate: ItemDelegate {
                    required property var modelData
                    width: ListView.view.width
                    font.family: AppTheme.fontFamily
                    text: modelData.label
                    highlighted: ListView.isCurrentItem
                    onClicked: controller.selectCountry(modelData.isoCode)
                    Keys.onReturnPressed: controller.selectCountry(modelData.isoCode)
                }
            }
        }
    }
}
