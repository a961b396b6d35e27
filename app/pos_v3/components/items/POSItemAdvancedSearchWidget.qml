import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The advanced item filter: the main fields and the active ingredient on two tabs; "Filter"
// applies every value in the form's order. Focus starts in the item name; Enter applies.
ColumnLayout {
    id: root
    required property GenericFilterScreenState form
    required property var itemGroups
    required property var activeIngredients
    readonly property bool landscape: root.Window.width > root.Window.height
    readonly property real fieldWidth: root.landscape ? 150 : 125
    property bool mainSelected: true

    function initial(id) {
        return root.form.fields.find(field => field.id === id).value
    }

    spacing: 12
    Keys.onReturnPressed: root.form.onDone()
    Keys.onEnterPressed: root.form.onDone()
    Component.onCompleted: itemName.field.forceActiveFocus()

    component FilterField: RowLayout {
        id: filterField
        required property string fieldId
        property alias label: caption.text
        property alias field: input
        spacing: 6
        Label { id: caption; Layout.preferredWidth: 100; font.family: AppTheme.fontFamily; color: AppTheme.grey; elide: Text.ElideRight }
        TextField {
            id: input
            objectName: filterField.fieldId
            Layout.preferredWidth: root.fieldWidth
            text: root.initial(filterField.fieldId)
            font.family: AppTheme.fontFamily
            onTextEdited: root.form.setText(filterField.fieldId, text)
            onAccepted: root.form.onDone()
            Connections { target: root.form; function onCleared() { input.text = "" } }
        }
        ClearIcon { shown: input.text !== ""; onClicked: { input.text = ""; root.form.setText(filterField.fieldId, "") } }
    }
    component SuggestedField: RowLayout {
        id: suggested
        required property string fieldId
        property alias label: caption.text
        property alias items: input.items
        property real fieldWidth: root.fieldWidth
        spacing: 6
        Label { id: caption; Layout.preferredWidth: 100; font.family: AppTheme.fontFamily; color: AppTheme.grey; elide: Text.ElideRight }
        AutoCompleteTextFormField {
            id: input
            objectName: suggested.fieldId
            Layout.preferredWidth: suggested.fieldWidth
            text: root.initial(suggested.fieldId)
            onTextChanged: root.form.setText(suggested.fieldId, text)
            Connections { target: root.form; function onCleared() { input.text = "" } }
        }
        ClearIcon { shown: input.text !== ""; onClicked: input.text = "" }
    }
    component ClearIcon: AbstractButton {
        property bool shown: false
        opacity: shown ? 1 : 0
        enabled: shown
        focusPolicy: Qt.NoFocus
        implicitWidth: 24; implicitHeight: 24
        contentItem: AppIcon { source: "qrc:/Vendora/assets/icons/close.svg"; size: 16; color: AppTheme.grey }
    }
    component ClearAll: AbstractButton {
        objectName: "clearAllFilters"
        Layout.alignment: Qt.AlignRight
        Layout.rightMargin: 16
        focusPolicy: Qt.NoFocus
        implicitWidth: 32; implicitHeight: 32
        contentItem: AppIcon { source: "qrc:/Vendora/assets/icons/filter_off.svg"; size: 24; color: AppTheme.primary }
        onClicked: root.form.clearAll()
    }

    TabBar {
        Layout.fillWidth: true
        currentIndex: root.mainSelected ? 0 : 1
        TabButton { text: qsTr("main_fields"); font.family: AppTheme.fontFamily; onClicked: root.mainSelected = true }
        TabButton { objectName: "ingredientTab"; text: qsTr("active_ingredient"); font.family: AppTheme.fontFamily; onClicked: root.mainSelected = false }
    }

    ColumnLayout {
        visible: root.mainSelected
        Layout.fillWidth: true
        ClearAll {}
        GridLayout {
            Layout.leftMargin: 16
            columns: root.landscape ? 2 : 1
            columnSpacing: 12
            rowSpacing: 8
            flow: GridLayout.TopToBottom
            rows: 3
            FilterField { id: itemName; fieldId: "title"; label: qsTr("item_name") }
            FilterField { fieldId: "id"; label: qsTr("item_code") }
            FilterField { fieldId: "batchNumber"; label: qsTr("batch_id") }
            SuggestedField { visible: root.landscape; fieldId: "itemGroupId"; label: qsTr("item_group"); items: root.itemGroups }
            FilterField { visible: root.landscape; fieldId: "serialNumber"; label: qsTr("serial_number") }
            FilterField { visible: root.landscape; fieldId: "description"; label: qsTr("item_description") }
        }
    }
    ColumnLayout {
        visible: !root.mainSelected
        Layout.fillWidth: true
        ClearAll {}
        SuggestedField {
            Layout.leftMargin: 16
            fieldId: "drugActiveIngredient"
            label: qsTr("active_ingredient")
            items: root.activeIngredients
            fieldWidth: root.landscape ? 400 : 125
        }
    }
    Item { Layout.fillHeight: true }
    POSButtonWidget {
        objectName: "applyFilters"
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: AppTheme.spacing
        implicitWidth: 200
        text: qsTr("filter")
        onPressed: root.form.onDone()
    }
}
