import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Everything the screen knows of one item before it goes into the cart: a bottom sheet's content
// in portrait, the details panel in landscape. Enter adds the item, Escape closes the details.
FocusScope {
    id: root
    required property ItemDetailsController details
    readonly property bool landscape: root.Window.width > root.Window.height

    implicitWidth: root.Window.width
    implicitHeight: root.landscape ? 600 : Math.min(portrait.implicitHeight + 80, root.Window.height - 100)
    focus: true
    Keys.onReturnPressed: root.details.addToCart()
    Keys.onEnterPressed: root.details.addToCart()
    Keys.onEscapePressed: root.details.cancel()
    Component.onCompleted: root.forceActiveFocus()

    Rectangle { anchors.fill: parent; color: AppTheme.surface; radius: root.landscape ? 10 : 0 }

    ScrollView {
        id: scroll
        visible: !root.landscape
        anchors.fill: parent
        anchors.bottomMargin: 70
        contentWidth: availableWidth
        ColumnLayout {
            id: portrait
            x: 20
            width: scroll.availableWidth - 40
            spacing: 0
            ItemImageWidget {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: root.Window.width / 4
                Layout.preferredHeight: root.Window.height / 4
                imageUrl: root.details.imageUrl
                online: root.details.online
            }
            Repeater {
                model: root.details.portraitRows
                ItemInfoWidget { required property var modelData; Layout.fillWidth: true; title: modelData.title; value: modelData.value }
            }
            Repeater {
                model: root.details.portraitSalesRows
                ItemInfoWidget {
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    // The rows after the stock wait for the extras.
                    opacity: index > 0 && root.details.extrasEnabled ? 0.5 : 1
                    enabled: !(index > 0 && root.details.extrasEnabled)
                    title: modelData.title
                    value: modelData.value
                }
            }
        }
    }
    POSButtonWidget {
        objectName: "addToCart"
        visible: !root.landscape
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        text: qsTr("add_to_cart")
        onPressed: root.details.addToCart()
    }

    ColumnLayout {
        visible: root.landscape
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    Layout.maximumWidth: 220
                    text: root.details.title
                    font.family: AppTheme.fontFamily
                    font.bold: true
                    font.pixelSize: AppTheme.fontTitle
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    Layout.maximumWidth: 220
                    visible: text !== ""
                    text: root.details.arabicName
                    font.family: "Noto Sans Arabic"
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
                Button {
                    objectName: "moreDetails"
                    Layout.topMargin: 8
                    text: qsTr("more_details")
                    font.family: AppTheme.fontFamily
                    onClicked: root.details.showPharmacyDetails()
                }
            }
            Item { Layout.fillWidth: true }
            // The panel is narrower than title and picture on small windows: the picture gives way.
            ItemImageWidget {
                Layout.preferredWidth: Math.min(170, root.width / 3)
                Layout.preferredHeight: Layout.preferredWidth
                imageUrl: root.details.imageUrl
                online: root.details.online
            }
            AbstractButton {
                objectName: "closeDetails"
                Layout.alignment: Qt.AlignTop
                focusPolicy: Qt.NoFocus
                implicitWidth: 28; implicitHeight: 28
                contentItem: AppIcon { source: "qrc:/Vendora/assets/icons/close.svg"; size: 24 }
                onClicked: root.details.cancel()
            }
        }
        ScrollView {
            id: boxes
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            // Two boxes of 200, 50 apart, where the panel has room; narrower boxes where it has not.
            GridLayout {
                width: Math.min(boxes.availableWidth, 450)
                columns: 2
                columnSpacing: Math.min(50, boxes.availableWidth / 10)
                rowSpacing: 40
                Repeater {
                    model: root.details.landscapeBoxes
                    POSLandscapeItemInfoWidget {
                        required property var modelData
                        // A box grown by its value keeps its neighbour's label level with its own.
                        Layout.alignment: Qt.AlignTop
                        Layout.fillWidth: true
                        Layout.maximumWidth: 200
                        title: modelData.title
                        value: modelData.value
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            POSButtonWidget { text: qsTr("cancel"); color: AppTheme.secondary; onPressed: root.details.cancel() }
            Item { Layout.fillWidth: true }
            POSButtonWidget { objectName: "addToCart"; text: qsTr("add_to_cart"); onPressed: root.details.addToCart() }
            Item { Layout.fillWidth: true }
        }
    }
}
