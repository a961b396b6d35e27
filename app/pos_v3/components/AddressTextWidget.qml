import QtQuick
import QtQuick.Layouts
import Vendora

// One text field of the address editor under its caption, with the mark of a missing value.
TitledListWithErrorWidget {
    id: root
    property alias text: field.text
    property bool isMissing: false
    property Item nextField
    readonly property alias field: field
    signal edited(string text)

    showError: root.isMissing
    PrimaryTextFormField {
        id: field
        width: parent.width
        nextField: root.nextField
        onEdited: value => root.edited(value)
    }
}
