import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A found invoice: its status, six fields in a table (four columns in landscape, two otherwise),
// and "print" and "return". A tap (or Enter) opens its document; "print" opens it to print.
AbstractButton {
    id: root
    required property var invoice
    property bool hasReturnAction: false
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    // A narrow panel of a landscape screen asks for two.
    property int columns: root.landscape ? 4 : 2
    signal returnRequested()

    objectName: "invoiceCard_" + root.invoice.id
    implicitHeight: content.implicitHeight + 2 * AppTheme.spacing
    focusPolicy: Qt.StrongFocus
    onClicked: InvoiceDocument.open(root.invoice.pdf, false)

    background: Rectangle {
        radius: AppTheme.detailsBoxRadius
        color: AppTheme.surface
        border.width: 1
        border.color: AppTheme.dragHandle
    }
    contentItem: Item {
        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: AppTheme.spacing
            spacing: AppTheme.smallSpacing
            RowLayout {
                spacing: AppTheme.smallSpacing
                Rectangle {
                    width: 10
                    height: 10
                    radius: 5
                    color: root.invoice.statusColor
                }
                Label {
                    objectName: "invoiceStatus"
                    text: root.invoice.statusTitle
                    color: root.invoice.statusColor
                    font.family: AppTheme.fontFamily
                    font.bold: true
                    font.pixelSize: AppTheme.fontBody
                }
            }
            GridLayout {
                Layout.fillWidth: true
                columns: root.columns
                columnSpacing: AppTheme.spacing
                rowSpacing: AppTheme.smallSpacing
                Repeater {
                    model: root.invoice.fields
                    delegate: ColumnLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: modelData.title
                            color: AppTheme.grey
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontCaption
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            // Start-aligned under its title, also for Latin values in Arabic.
                            horizontalAlignment: Text.AlignLeft
                            text: modelData.value
                            color: AppTheme.text
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontBody
                            font.bold: true
                            // A long local id in a narrow column shrinks rather than losing its end.
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: AppTheme.tableMinimumFont
                            elide: Text.ElideRight
                        }
                    }
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: AppTheme.smallSpacing
                InvoiceActionButton {
                    objectName: "printInvoice"
                    text: qsTr("print")
                    onClicked: InvoiceDocument.open(root.invoice.pdf, true)
                }
                InvoiceActionButton {
                    objectName: "returnInvoice"
                    visible: root.hasReturnAction && !root.invoice.isReturn
                    text: qsTr("return")
                    onClicked: root.returnRequested()
                }
            }
        }
    }
}
