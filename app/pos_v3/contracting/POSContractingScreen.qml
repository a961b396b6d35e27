import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The contracting form: the contractor's contract with its figures in one card, the insured
// consumer in another, and save below them. Escape closes the dialog or sheet around it.
AppDirectionalScaffold {
    id: root
    required property POSContractingController controller
    // Written after the amounts.
    property string currency

    backgroundColor: AppTheme.surface
    implicitHeight: (Window.height > 0 ? Window.height : 800) * 0.85

    // Every cell asks for the same width, so the columns share the card evenly.
    component ContractingTextFormField: PrimaryTextFormField {
        Layout.fillWidth: true
        Layout.preferredWidth: 300
        Layout.alignment: Qt.AlignTop
        filled: true
    }

    component ContractingSelector: AutoCompleteTextFormField {
        Layout.fillWidth: true
        Layout.preferredWidth: 300
        Layout.alignment: Qt.AlignTop
        filled: true
    }

    component ClearButton: AppLinkButton {
        Layout.alignment: Qt.AlignRight
        text: qsTr("clear")
    }

    component CardWidget: Rectangle {
        default property alias fields: grid.data
        property alias columns: grid.columns
        Layout.fillWidth: true
        implicitHeight: grid.implicitHeight + 2 * AppTheme.spacing
        radius: 8
        color: AppTheme.surface
        border.color: AppTheme.inactive
        GridLayout {
            id: grid
            anchors.fill: parent
            anchors.margins: AppTheme.spacing
            columnSpacing: AppTheme.spacing
            rowSpacing: AppTheme.smallSpacing
        }
    }

    CustomLoadingIndicator {
        anchors.centerIn: parent
        visible: root.controller.isLoading && !root.controller.isLoaded
    }

    Label {
        objectName: "contractingError"
        anchors.fill: parent
        anchors.margins: 30
        visible: root.controller.stateName === "ContractingErrorState"
        text: root.controller.errorMessage
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
        font.bold: true
    }

    Loader {
        anchors.fill: parent
        active: root.controller.isLoaded
        sourceComponent: loadedForm
    }

    Component {
        id: loadedForm
        ScrollView {
            id: scroll
            objectName: "contractingForm"
            contentWidth: availableWidth
            clip: true
            Component.onCompleted: contractField.field.forceActiveFocus()

            ColumnLayout {
                readonly property int columns: scroll.availableWidth > 600 ? 3 : 1
                x: 32
                width: scroll.availableWidth - 64
                spacing: AppTheme.smallSpacing

                ClearButton {
                    objectName: "clearContract"
                    Layout.topMargin: AppTheme.spacing
                    onClicked: root.controller.clearSelection()
                }
                CardWidget {
                    columns: parent.columns
                    ContractingTextFormField {
                        label: qsTr("contractor")
                        enabled: false
                        text: root.controller.contractor
                    }
                    ContractingSelector {
                        id: contractField
                        objectName: "contractField"
                        labelText: qsTr("contract")
                        hint: qsTr("select_contract")
                        items: root.controller.contractItems
                        enabled: root.controller.isLoaded
                        nextField: root.controller.sharesEditable ? coverageField.field : nameField.field
                        onTextChanged: root.controller.contract = text
                        onEntryResolved: entry => root.controller.onContractChanged(entry)
                        Binding {
                            target: contractField
                            property: "text"
                            value: root.controller.contract
                        }
                    }
                    ContractingTextFormField {
                        label: qsTr("is_editable")
                        enabled: false
                        text: root.controller.isEditable
                    }
                    ContractingTextFormField {
                        id: coverageField
                        objectName: "coverageField"
                        label: qsTr("maximum_amount_coverage")
                        enabled: root.controller.sharesEditable
                        suffixText: root.currency
                        field.inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: root.controller.maximumAmountCoverage
                        errorText: root.controller.maximumAmountCoverageError
                        nextField: percentageField.field
                        onEdited: value => root.controller.maximumAmountCoverage = value
                        onFocusMoved: hasFocus => hasFocus || root.controller.onMaximumAmountCoverageChanged()
                    }
                    ContractingTextFormField {
                        id: percentageField
                        objectName: "percentageField"
                        label: qsTr("shared_value_percentage")
                        enabled: root.controller.sharesEditable
                        suffixText: "%"
                        field.inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: root.controller.sharedValuePercentage
                        errorText: root.controller.sharedValuePercentageError
                        nextField: consumerShareField.field
                        onEdited: value => root.controller.sharedValuePercentage = value
                        onFocusMoved: hasFocus => hasFocus || root.controller.onSharedValuePercentageChanged()
                    }
                    ContractingTextFormField {
                        id: consumerShareField
                        objectName: "consumerShareField"
                        label: qsTr("maximum_consumer_shared_value_amount")
                        enabled: root.controller.sharesEditable
                        suffixText: root.currency
                        field.inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: root.controller.maximumConsumerSharedValueAmount
                        errorText: root.controller.maximumConsumerSharedValueAmountError
                        nextField: nameField.field
                        onEdited: value => root.controller.maximumConsumerSharedValueAmount = value
                        onFocusMoved: hasFocus => hasFocus || root.controller.onMaximumConsumerSharedValueAmountChanged()
                    }
                    ContractingTextFormField {
                        label: qsTr("contractor_discount_percentage")
                        enabled: false
                        suffixText: "%"
                        text: root.controller.discount
                    }
                    ContractingTextFormField {
                        label: qsTr("consumer_required_amount")
                        enabled: false
                        suffixText: root.currency
                        text: root.controller.consumerRequiredAmount
                    }
                    ContractingTextFormField {
                        label: qsTr("contractor_required_amount")
                        enabled: false
                        suffixText: root.currency
                        text: root.controller.contractorRequiredAmount
                    }
                }

                ClearButton {
                    objectName: "clearConsumer"
                    onClicked: root.controller.clearConsumer()
                }
                CardWidget {
                    columns: parent.columns
                    ContractingTextFormField {
                        id: nameField
                        objectName: "nameField"
                        label: qsTr("name")
                        text: root.controller.consumerName
                        nextField: cardField.field
                        onEdited: value => root.controller.consumerName = value
                    }
                    ContractingTextFormField {
                        id: cardField
                        label: qsTr("card_number")
                        text: root.controller.cardNumber
                        nextField: policyField.field
                        onEdited: value => root.controller.cardNumber = value
                    }
                    ContractingTextFormField {
                        id: policyField
                        label: qsTr("policy_number")
                        text: root.controller.policyNumber
                        nextField: idField.field
                        onEdited: value => root.controller.policyNumber = value
                    }
                    ContractingTextFormField {
                        id: idField
                        label: qsTr("id_number")
                        text: root.controller.idNumber
                        nextField: approvalField.field
                        onEdited: value => root.controller.idNumber = value
                    }
                    ContractingTextFormField {
                        id: approvalField
                        label: qsTr("approval_number")
                        text: root.controller.approvalNumber
                        nextField: countryField.field
                        onEdited: value => root.controller.approvalNumber = value
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 300
                        Layout.alignment: Qt.AlignTop
                        spacing: 2
                        ContractingSelector {
                            id: countryField
                            objectName: "countryField"
                            labelText: qsTr("country")
                            hint: qsTr("select_country")
                            items: root.controller.countryItems
                            nextField: ageField.field
                            onTextChanged: root.controller.nationality = text
                            Binding {
                                target: countryField
                                property: "text"
                                value: root.controller.nationality
                            }
                        }
                        ErrorLine { text: root.controller.nationalityError }
                    }
                    ContractingTextFormField {
                        id: ageField
                        label: qsTr("age")
                        text: root.controller.age
                        field.inputMethodHints: Qt.ImhDigitsOnly
                        nextField: genderField.field
                        onEdited: value => root.controller.age = value
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 300
                        Layout.alignment: Qt.AlignTop
                        spacing: 2
                        ContractingSelector {
                            id: genderField
                            objectName: "genderField"
                            labelText: qsTr("gender")
                            hint: qsTr("select_gender")
                            items: root.controller.genderItems
                            nextField: saveButton
                            onTextChanged: root.controller.consumerGender = text
                            Binding {
                                target: genderField
                                property: "text"
                                value: root.controller.consumerGender
                            }
                        }
                        ErrorLine { text: root.controller.genderError }
                    }
                }
                // Room to scroll the last fields above the save button.
                Item {
                    implicitHeight: saveButton.height + root.height / 10
                }
            }
        }
    }

    component ErrorLine: Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        visible: text !== ""
        color: AppTheme.errorRed
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontSmall
    }

    AppLoadingButton {
        id: saveButton
        objectName: "saveButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: AppTheme.spacing
        width: 350
        enabled: root.controller.isLoaded
        label: qsTr("save")
        backgroundColor: root.controller.isLoaded ? AppTheme.primary : AppTheme.primaryPale
        isLoading: root.controller.isLoading && root.controller.isLoaded
        onTriggered: root.controller.onSavePressed()
        Keys.onReturnPressed: root.controller.onSavePressed()
        Keys.onEnterPressed: root.controller.onSavePressed()
    }
}
