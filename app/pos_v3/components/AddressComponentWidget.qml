import QtQuick
import QtQuick.Layouts
import Vendora

// One lookup field of the address editor: type-ahead over its choices under its caption, with the
// mark of a missing value; the entry the text resolves to is handed on when the field is left.
TitledListWithErrorWidget {
    id: root
    property alias items: field.items
    property alias text: field.text
    property bool isMissing: false
    property alias keepClear: field.keepClear
    signal selected(var entry)

    showError: root.isMissing
    AutoCompleteTextFormField {
        id: field
        width: parent.width
        onEntryResolved: entry => root.selected(entry)
    }
}
