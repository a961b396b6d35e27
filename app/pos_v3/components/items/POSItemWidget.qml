import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// One item card: stock, title and price; the whole card chooses the item, the info icon opens its details.
AbstractButton {
    id: root
    required property var entry
    // The keyboard's place in the grid.
    property bool current: root.activeFocus
    signal chosen()
    signal detailsRequested()

    padding: 10
    background: Rectangle {
        radius: 10
        color: AppTheme.surface
        border.color: root.current ? AppTheme.primary : AppTheme.dragHandle
        border.width: root.current ? 2 : 1
    }
    contentItem: ColumnLayout {
        spacing: 4
        RowLayout {
            Label {
                Layout.fillWidth: true
                text: root.entry.quantityText
                color: root.entry.inStock ? AppTheme.success : AppTheme.errorRed
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontCaption
            }
            AbstractButton {
                objectName: "itemInfo"
                focusPolicy: Qt.NoFocus
                implicitWidth: 24; implicitHeight: 24
                contentItem: AppIcon { source: "qrc:/Vendora/assets/more_info.svg"; size: 20; color: AppTheme.grey }
                onClicked: root.detailsRequested()
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: root.entry.title
            font.family: AppTheme.fontFamily
            font.bold: true
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            radius: height / 2
            color: AppTheme.secondary
            implicitWidth: price.implicitWidth + 20
            implicitHeight: price.implicitHeight + 6
            Label { id: price; anchors.centerIn: parent; text: root.entry.priceText; font.family: AppTheme.fontFamily; font.bold: true }
        }
    }
    onClicked: root.chosen()
    Keys.onReturnPressed: root.chosen()
    Keys.onEnterPressed: root.chosen()
}
