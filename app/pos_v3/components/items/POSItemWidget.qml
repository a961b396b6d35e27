import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// One item card: stock, title and price; the whole card chooses the item. Its icons open the
// item's details, its stock in the other warehouses (online) and, in landscape, its alternatives.
AbstractButton {
    id: root
    required property var entry
    // The keyboard's place in the grid.
    property bool current: root.activeFocus
    property bool landscapeForm: false
    property bool online: false
    property bool extrasEnabled: false
    signal chosen()
    signal detailsRequested()
    signal stockRequested()
    signal alternativesRequested()

    component CardIcon: AbstractButton {
        property string source
        focusPolicy: Qt.NoFocus
        implicitWidth: 24; implicitHeight: 24
        contentItem: AppIcon { source: parent.source; size: 20; color: AppTheme.grey }
    }

    padding: 10
    background: Rectangle {
        radius: 10
        color: AppTheme.surface
        border.color: root.current ? AppTheme.primary : AppTheme.dragHandle
        border.width: root.current ? 2 : 1
    }
    // A short landscape card shrinks the picture before the title loses its line.
    contentItem: ColumnLayout {
        spacing: 4
        RowLayout {
            Layout.fillHeight: true
            ItemImageWidget {
                visible: root.landscapeForm
                Layout.fillHeight: true
                Layout.preferredWidth: root.Window.width * 0.05
                Layout.preferredHeight: root.Window.height * 0.08
                Layout.maximumHeight: root.Window.height * 0.08
                imageUrl: root.entry.imageUrl
                online: root.online
            }
            Item { Layout.fillWidth: true }
            CardIcon {
                objectName: "itemAlternatives"
                visible: root.landscapeForm && root.extrasEnabled
                source: "qrc:/Vendora/assets/icons/swap.svg"
                onClicked: root.alternativesRequested()
            }
            CardIcon {
                objectName: "itemStock"
                visible: root.online
                source: "qrc:/Vendora/assets/icons/warehouse.svg"
                onClicked: root.stockRequested()
            }
            CardIcon {
                objectName: "itemInfo"
                source: "qrc:/Vendora/assets/more_info.svg"
                onClicked: root.detailsRequested()
            }
        }
        Label {
            Layout.fillWidth: true
            text: root.entry.quantityText
            color: root.entry.inStock ? AppTheme.success : AppTheme.errorRed
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
            // Lines as high in Arabic as in English: the short card keeps room for a two-line price.
            lineHeightMode: Text.FixedHeight
            lineHeight: AppTheme.lineHeight(font.pixelSize)
        }
        Label {
            id: title
            objectName: "itemTitle"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: title.lineHeight
            text: root.entry.title
            font.family: AppTheme.fontFamily
            font.bold: true
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeightMode: Text.FixedHeight
            lineHeight: AppTheme.lineHeight(font.pixelSize)
        }
        Rectangle {
            objectName: "itemPrice"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width
            radius: height / 2
            color: AppTheme.secondary
            // Measured on an unwrapped copy: a wrapping label's implicit width follows its own width, a loop.
            implicitWidth: priceWidth.implicitWidth + 20
            implicitHeight: price.height + 6
            Text {
                id: priceWidth
                visible: false
                text: price.text
                font: price.font
            }
            Label {
                id: price
                anchors.centerIn: parent
                width: Math.min(priceWidth.implicitWidth, parent.width - 20)
                // A narrow card gives a long price a second line rather than cutting it; one that
                // needs more shrinks to stand in two.
                height: Math.min(implicitHeight, 2 * lineHeight)
                text: root.entry.priceText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                fontSizeMode: Text.Fit
                minimumPixelSize: AppTheme.tableMinimumFont
                lineHeightMode: Text.FixedHeight
                lineHeight: AppTheme.lineHeight(AppTheme.fontBody)
                // In the amounts' own font, so a price takes the same room in either language.
                font.family: AppTheme.latinFontFamily
                font.bold: true
            }
        }
    }
    onClicked: root.chosen()
    Keys.onReturnPressed: root.chosen()
    Keys.onEnterPressed: root.chosen()
}
