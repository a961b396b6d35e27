import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A customer's unpaid invoices with check boxes, outstanding and allocated amounts and a link to
// each document; at most `maxDisplayedCount` rows (-1: all), the rest behind "see_all".
ColumnLayout {
    id: root
    required property POSInvoicesLoadedState entry
    property int maxDisplayedCount: 5
    property string filterText
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    readonly property alias table: table
    readonly property real checkWidth: root.landscape ? 45 : 30
    // In portrait the amounts and the date take a share of a wide window: their headings carry the
    // currency's name and the dates the weekday, which the narrow widths cut.
    readonly property real outstandingWidth: root.landscape ? 78 : Math.max(60, root.Window.width * 0.17)
    readonly property real allocatedWidth: root.landscape ? 75 : Math.max(50, root.Window.width * 0.17)
    readonly property real dateWidth: root.landscape ? 135 : Math.max(50, root.Window.width * 0.2)
    // The narrow columns' cells take a third line before their text is cut.
    readonly property int cellLines: 3
    readonly property real linkWidth: root.landscape ? 45 : 35
    // On a table narrower than its columns the invoice number keeps this much room: the amount
    // and date columns give way first, down to 60 % of their width.
    readonly property real invoiceMinimumWidth: 90
    // Isolated, the bracketed name keeps its own direction on every line it wraps to: in an Arabic
    // heading a Latin name's brackets would otherwise turn and part from it.
    readonly property string currencySuffix: " \u2068(" + table.currencyTitle + ")\u2069"
    signal selectionEdited()

    spacing: 0

    component SqueezedTitle: InvoicesTableTitleWidget {
        property real fullWidth
        maximumLineCount: root.cellLines
        // Room for its lines: a heading that wraps must not be shrunk to one line's height.
        Layout.preferredHeight: root.cellLines * Math.ceil(font.pixelSize * 1.5)
        Layout.fillWidth: true
        Layout.preferredWidth: fullWidth
        Layout.maximumWidth: fullWidth
        Layout.minimumWidth: fullWidth * 0.6
    }
    component SqueezedItem: TableItemWidget {
        property real fullWidth
        maxLines: root.cellLines
        Layout.fillWidth: true
        Layout.preferredWidth: fullWidth
        Layout.maximumWidth: fullWidth
        Layout.minimumWidth: fullWidth * 0.6
    }

    POSInvoicesTableController {
        id: table
        entry: root.entry
        maxDisplayedCount: root.maxDisplayedCount
        filterText: root.filterText
        onSelectionEdited: root.selectionEdited()
    }

    RowLayout {
        visible: table.count > 0
        Layout.fillWidth: true
        spacing: 0
        CheckBox {
            objectName: "invoicesCheckAll"
            Layout.preferredWidth: root.checkWidth
            checked: table.allSelected
            onClicked: table.toggleAll()
            Keys.onReturnPressed: table.toggleAll()
            Keys.onEnterPressed: table.toggleAll()
        }
        InvoicesTableTitleWidget { Layout.fillWidth: true; Layout.minimumWidth: root.invoiceMinimumWidth; text: qsTr("invoice_id") }
        SqueezedTitle { fullWidth: root.outstandingWidth; text: qsTr("outstanding") + root.currencySuffix }
        SqueezedTitle { fullWidth: root.allocatedWidth; text: qsTr("allocated") + root.currencySuffix }
        SqueezedTitle { fullWidth: root.dateWidth; text: qsTr("date") }
        Item { Layout.preferredWidth: root.linkWidth }
    }
    Repeater {
        model: table
        RowLayout {
            id: row
            required property int index
            required property string invoiceId
            required property string outstandingText
            required property string allocatedText
            required property string dateText
            required property bool isSelected
            Layout.fillWidth: true
            spacing: 0
            CheckBox {
                objectName: "invoiceCheck_" + row.invoiceId
                Layout.preferredWidth: root.checkWidth
                checked: row.isSelected
                onClicked: table.toggle(row.index)
                Keys.onReturnPressed: table.toggle(row.index)
                Keys.onEnterPressed: table.toggle(row.index)
            }
            TableItemWidget {
                objectName: "invoiceNumber_" + row.invoiceId
                Layout.fillWidth: true
                Layout.minimumWidth: root.invoiceMinimumWidth
                text: row.invoiceId
                onTapped: table.toggle(row.index)
            }
            SqueezedItem { fullWidth: root.outstandingWidth; text: row.outstandingText; onTapped: table.toggle(row.index) }
            SqueezedItem {
                objectName: "invoiceAllocated_" + row.invoiceId
                fullWidth: root.allocatedWidth
                text: row.allocatedText
                onTapped: table.toggle(row.index)
            }
            SqueezedItem { fullWidth: root.dateWidth; text: row.dateText; onTapped: table.toggle(row.index) }
            ToolButton {
                Layout.preferredWidth: root.linkWidth
                icon.source: "qrc:/Vendora/assets/icons/info.svg"
                icon.color: AppTheme.grey
                onClicked: table.openInvoice(row.index)
            }
        }
    }
    Loader {
        Layout.fillWidth: true
        active: table.count === 0
        visible: active
        sourceComponent: root.maxDisplayedCount < 0 || root.landscape ? emptyView : emptyText
    }
    POSTextButtonWidget {
        objectName: "invoicesSeeAll"
        Layout.fillWidth: true
        visible: table.hasMore
        text: qsTr("see_all")
        onPressed: table.openSeeAll(root.landscape)
    }

    Component {
        id: emptyView
        POSEmptyWidget {
            title: qsTr(root.maxDisplayedCount < 0 ? "no_results" : "no_unpaid_invoices")
            image: root.maxDisplayedCount < 0 ? "qrc:/Vendora/assets/no_results_image.svg" : "qrc:/Vendora/assets/no_items_image.svg"
            imageWidth: AppTheme.emptyImageSize / 2
            imageHeight: AppTheme.emptyImageSize / 2
        }
    }
    Component {
        id: emptyText
        Label {
            text: qsTr("no_unpaid_invoices")
            horizontalAlignment: Text.AlignHCenter
            font.family: AppTheme.fontFamily
            color: AppTheme.grey
        }
    }
}
