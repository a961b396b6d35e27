import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The cart's totals in a white card; in landscape it can collapse to the grand total.
Item {
    id: root
    required property POSPricingTable table
    // Landscape only: frames the discount row in red.
    property bool errorInDiscount: false

    objectName: "pricingTable"
    visible: root.table.isShown
    implicitHeight: visible ? card.implicitHeight : 0
    implicitWidth: 320

    Binding {
        target: root.table
        property: "landscape"
        value: AppLayoutMetrics.isLandscape(root.Window.width, root.Window.height)
    }

    Rectangle {
        anchors.fill: card
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: AppTheme.detailsBoxRadius
        color: AppTheme.shadow
        opacity: 0.3
    }
    Rectangle {
        id: card
        width: parent.width
        implicitHeight: content.implicitHeight + 2 * AppTheme.smallSpacing
        radius: AppTheme.detailsBoxRadius
        color: AppTheme.surface

        TapHandler {
            onTapped: root.table.tapped()
        }
        ToolButton {
            id: collapse
            objectName: "collapseTotals"
            visible: root.table.landscape && root.table.isExpandable && !root.table.collapsed
            anchors.top: parent.top
            anchors.right: parent.right
            icon.source: "qrc:/Vendora/assets/icons/arrow_up.svg"
            icon.color: AppTheme.grey
            onClicked: root.table.isExpanded = false
        }
        // A plain column: the rows are remade on every cart change, which a layout must not see.
        Column {
            id: content
            x: AppTheme.spacing
            y: AppTheme.smallSpacing
            width: parent.width - 2 * AppTheme.spacing
            spacing: 4
            // Room for the collapse button, only where there is one.
            Item {
                visible: collapse.visible
                width: 1
                height: 30
            }
            RowLayout {
                objectName: "collapsedTotals"
                visible: root.table.collapsed
                width: parent.width
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: qsTr("grand_total")
                    font.family: AppTheme.fontFamily
                    font.bold: true
                    font.pixelSize: AppTheme.fontBody
                    color: AppTheme.text
                }
                Label {
                    text: root.table.grandTotalText
                    font.family: AppTheme.fontFamily
                    font.bold: true
                    font.pixelSize: AppTheme.fontBody
                    color: AppTheme.text
                }
                AppIcon {
                    source: "qrc:/Vendora/assets/icons/arrow_down.svg"
                    color: AppTheme.grey
                }
            }
            Repeater {
                model: root.table.collapsed ? null : root.table
                delegate: Rectangle {
                    required property string title
                    required property string valueText
                    required property string percentText
                    required property bool isBold
                    required property bool isPercentRow
                    width: content.width
                    implicitHeight: line.implicitHeight + 4
                    color: "transparent"
                    border.width: isPercentRow && root.errorInDiscount && root.table.landscape ? 1 : 0
                    border.color: AppTheme.errorRed
                    RowLayout {
                        id: line
                        anchors.fill: parent
                        anchors.margins: 2
                        spacing: AppTheme.smallSpacing
                        // A narrow window breaks the title over lines rather than run it into the amount.
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            textFormat: Text.StyledText
                            text: isPercentRow ? "<b>" + title + "</b> • " + percentText : title
                            font.family: AppTheme.fontFamily
                            font.bold: isBold && !isPercentRow
                            font.pixelSize: AppTheme.fontBody
                            color: AppTheme.text
                        }
                        Label {
                            text: valueText
                            font.family: AppTheme.fontFamily
                            font.bold: isBold
                            font.pixelSize: AppTheme.fontBody
                            color: AppTheme.text
                        }
                    }
                }
            }
        }
    }
}
