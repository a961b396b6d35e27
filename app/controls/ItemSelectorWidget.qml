import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A plain single-choice list of texts: the selected text first and highlighted; cancel in portrait.
// The keyboard starts on the first row; Tab moves through the rows and Enter chooses one.
FocusRequester {
    id: root
    required property ItemSelectorWidgetState state
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)

    // Moves the keyboard along the rows; answers whether there was a row to go to.
    function focusRow(from, step) { return SelectorShortcuts.focusRow(list, from, step) }

    implicitWidth: Window.width
    implicitHeight: root.state.boxHeight

    onActiveFocusChanged: if (root.activeFocus && list.count > 0) list.itemAtIndex(0).forceActiveFocus(Qt.TabFocusReason)
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    Connections {
        target: root.state
        function onCloseRequested() { AppDialogService.closeTopmost() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 20
        anchors.bottomMargin: 20
        spacing: 5
        FlatButton {
            objectName: "cancelButton"
            Layout.alignment: Qt.AlignRight
            visible: !root.landscape
            text: qsTr("cancel")
            foregroundColor: AppTheme.primary
            font.bold: true
            font.capitalization: Font.AllUppercase
            font.pixelSize: AppTheme.fontBody
            onClicked: root.state.cancel()
        }
        ListView {
            id: list
            objectName: "itemList"
            Layout.fillWidth: true
            Layout.preferredHeight: root.state.height
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.state.displayItems
            delegate: ItemDelegate {
                id: row
                required property string modelData
                required property int index
                readonly property bool chosen: row.modelData === root.state.selectedText
                width: list.width
                height: 40
                focusPolicy: Qt.StrongFocus
                Keys.onPressed: (event) => event.accepted = root.focusRow(row.index, SelectorShortcuts.rowStep(event.key, event.modifiers))
                leftPadding: 30
                rightPadding: 30
                onClicked: root.state.choose(row.modelData)
                background: Rectangle {
                    color: row.chosen ? AppTheme.accent : "transparent"
                    Rectangle {
                        anchors.bottom: parent.bottom
                        x: 30
                        width: parent.width - 60
                        height: 1
                        color: AppTheme.dragHandle
                    }
                }
                contentItem: Label {
                    text: row.modelData
                    color: row.chosen ? AppTheme.textOnPrimary : AppTheme.text
                    font.family: AppTheme.fontFamily
                    font.bold: true
                    font.pixelSize: AppTheme.fontBody
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
        }
    }
}
