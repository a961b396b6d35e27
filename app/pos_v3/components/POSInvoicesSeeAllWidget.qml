import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Every invoice of a table with a search over the ids; edits reach the same selection.
Flickable {
    id: root
    required property POSInvoicesTableController source
    property string filter

    implicitWidth: Window.width
    implicitHeight: Window.height - 100
    contentHeight: column.implicitHeight
    clip: true
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    ColumnLayout {
        id: column
        width: root.width
        spacing: 5
        ListingSearchField {
            id: search
            objectName: "invoicesSearch"
            Layout.fillWidth: true
            title: qsTr("search")
            onChanged: (text) => root.filter = text
        }
        POSInvoicesTableWidget {
            Layout.fillWidth: true
            entry: root.source.entry
            maxDisplayedCount: -1
            filterText: root.filter
            onSelectionEdited: root.source.selectionEdited()
        }
        Item { Layout.preferredHeight: 30 }
    }
}
