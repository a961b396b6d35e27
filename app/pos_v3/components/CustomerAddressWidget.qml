import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The address editor: title, two lines, type, country, city and area, then the save button. The
// cities follow the chosen country and the areas the chosen city. Escape closes it.
Rectangle {
    id: root
    required property CustomerAddressEditorController controller

    color: "white"
    implicitWidth: 480
    implicitHeight: Math.min(fields.implicitHeight + saveButton.implicitHeight + 3 * AppTheme.spacing,
                             (Window.height > 0 ? Window.height : 900) - 100)
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    Keys.onEscapePressed: AppDialogService.closeTopmost()
    Component.onCompleted: titleField.field.field.forceActiveFocus()

    Connections {
        target: root.controller
        function onClosed() { AppDialogService.closeTopmost(true) }
        function onToast(message) { AppDialogService.showToast(message) }
        function onCitiesOfferedChanged() { city.text = root.controller.cityTitle }
        function onAreasOfferedChanged() { area.text = root.controller.areaTitle }
    }

    AppFocusScroller {
        flickable: scroll.contentItem
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        anchors.margins: AppTheme.spacing
        anchors.bottomMargin: saveButton.height + 2 * AppTheme.spacing
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: fields
            width: scroll.availableWidth
            spacing: AppTheme.smallSpacing

            AddressTextWidget {
                id: titleField
                objectName: "addressTitleField"
                Layout.fillWidth: true
                title: qsTr("address_title")
                text: root.controller.addressTitle
                isMissing: root.controller.titleMissing
                nextField: line1.field.field
                onEdited: value => root.controller.addressTitle = value
            }
            AddressTextWidget {
                id: line1
                objectName: "addressLine1Field"
                Layout.fillWidth: true
                title: root.controller.line1Label
                text: root.controller.addressLine1
                isMissing: root.controller.line1Missing
                nextField: line2.field.field
                onEdited: value => root.controller.addressLine1 = value
            }
            AddressTextWidget {
                id: line2
                objectName: "addressLine2Field"
                Layout.fillWidth: true
                title: root.controller.line2Label
                text: root.controller.addressLine2
                isMissing: root.controller.line2Missing
                onEdited: value => root.controller.addressLine2 = value
            }
            AddressComponentWidget {
                objectName: "addressTypeField"
                Layout.fillWidth: true
                title: qsTr("address_type")
                items: root.controller.addressTypes
                text: root.controller.addressType
                isMissing: root.controller.typeMissing
                keepClear: saveButton
                onSelected: entry => root.controller.chooseAddressType(entry)
            }
            AddressComponentWidget {
                objectName: "countryField"
                Layout.fillWidth: true
                title: qsTr("country")
                items: root.controller.countries
                text: root.controller.countryTitle
                isMissing: root.controller.countryMissing
                keepClear: saveButton
                onSelected: entry => root.controller.chooseCountry(entry)
            }
            AddressComponentWidget {
                id: city
                objectName: "cityField"
                Layout.fillWidth: true
                title: qsTr("city")
                items: root.controller.citiesOffered
                text: root.controller.cityTitle
                isMissing: root.controller.cityMissing
                keepClear: saveButton
                onSelected: entry => root.controller.chooseCity(entry)
            }
            AddressComponentWidget {
                id: area
                objectName: "areaField"
                Layout.fillWidth: true
                title: qsTr("area")
                items: root.controller.areasOffered
                text: root.controller.areaTitle
                isMissing: root.controller.areaMissing
                keepClear: saveButton
                onSelected: entry => root.controller.chooseArea(entry)
            }
        }
    }

    AppLoadingButton {
        id: saveButton
        objectName: "saveAddress"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppTheme.spacing
        label: qsTr("save")
        backgroundColor: AppTheme.primary
        isLoading: root.controller.isBusy
        onTriggered: root.controller.save()
        Keys.onReturnPressed: root.controller.save()
        Keys.onEnterPressed: root.controller.save()
    }
}
