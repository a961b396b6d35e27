import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A white card of side-menu items, thin lines between them.
Rectangle {
    id: root
    required property var items
    signal activated(string route)

    function focusFirst() {
        if (entries.count > 0)
            entries.itemAt(0).button.forceActiveFocus(Qt.TabFocusReason)
    }

    color: AppTheme.surface
    radius: AppTheme.sheetRadius
    implicitHeight: column.implicitHeight + 10

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: 0

        Repeater {
            id: entries
            model: root.items
            delegate: ColumnLayout {
                id: entry
                required property var modelData
                required property int index
                readonly property alias button: button
                Layout.fillWidth: true
                spacing: 0

                ItemDelegate {
                    id: button
                    objectName: "menuItem:" + entry.modelData.route
                    Layout.fillWidth: true
                    // List delegates take no focus by default; these rows are the menu's controls.
                    focusPolicy: Qt.StrongFocus
                    padding: AppTheme.spacing
                    topPadding: 5 + AppTheme.smallSpacing
                    bottomPadding: 5 + AppTheme.smallSpacing
                    onClicked: root.activated(entry.modelData.route)
                    Keys.onReturnPressed: root.activated(entry.modelData.route)
                    Keys.onEnterPressed: root.activated(entry.modelData.route)
                    contentItem: RowLayout {
                        spacing: AppTheme.spacing
                        AppIcon {
                            size: 20
                            source: entry.modelData.icon
                            color: AppTheme.grey
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: entry.modelData.title
                                color: AppTheme.text
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.fontBody
                            }
                            Label {
                                Layout.fillWidth: true
                                visible: entry.modelData.hint !== ""
                                horizontalAlignment: Text.AlignLeft
                                text: entry.modelData.hint
                                wrapMode: Text.WordWrap
                                color: AppTheme.grey
                                font.family: AppTheme.fontFamily
                                font.pixelSize: AppTheme.fontSmall
                            }
                        }
                        Image {
                            source: AppDirectionality.isRightToLeft ? "qrc:/Vendora/assets/left-arrow.svg" : "qrc:/Vendora/assets/right-arrow.svg"
                            sourceSize.width: 16
                            sourceSize.height: 16
                        }
                    }
                }
                Rectangle {
                    visible: entry.index < root.items.length - 1
                    Layout.fillWidth: true
                    Layout.leftMargin: AppTheme.spacing
                    Layout.rightMargin: AppTheme.spacing
                    implicitHeight: 1
                    color: AppTheme.dragHandle
                }
            }
        }
    }
}
