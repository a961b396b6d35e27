import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A whole count per unit of the line's item, largest unit first; save hands the total on.
// Focus starts in the first count, Tab moves on, Enter saves.
FocusScope {
    id: root
    required property LineUOMsLandscapeState state

    focus: true
    implicitWidth: 600
    implicitHeight: column.implicitHeight
    Keys.onReturnPressed: if (root.state.isValid) root.state.save()
    Keys.onEnterPressed: if (root.state.isValid) root.state.save()

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 12
        Label {
            Layout.fillWidth: true
            text: qsTr("item_uoms")
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.secondary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontLarge
            font.bold: true
        }
        ListView {
            id: units
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            focus: true
            model: root.state.unitNames
            // Each row passes the focus the list gives it on to its count: the first row's as the pop-up opens.
            delegate: FocusScope {
                id: row
                required property int index
                required property string modelData
                width: units.width
                implicitHeight: cells.implicitHeight
                RowLayout {
                    id: cells
                    anchors.fill: parent
                    Label {
                        Layout.preferredWidth: 300
                        text: row.modelData
                        horizontalAlignment: Text.AlignHCenter
                        font.family: AppTheme.fontFamily
                        font.bold: true
                    }
                    ColumnLayout {
                        Layout.preferredWidth: 150
                        spacing: 0
                        TextField {
                            objectName: "unitCount" + row.index
                            Layout.fillWidth: true
                            focus: true
                            text: root.state.texts[row.index]
                            horizontalAlignment: TextInput.AlignHCenter
                            inputMethodHints: Qt.ImhDigitsOnly
                            font.family: AppTheme.fontFamily
                            onTextEdited: root.state.setText(row.index, text)
                        }
                        Label {
                            visible: root.state.invalid[row.index] === true
                            text: qsTr("invalid_amount")
                            color: AppTheme.errorRed
                            font.family: AppTheme.fontFamily
                            font.pixelSize: AppTheme.fontCaption
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
            }
        }
        POSButtonWidget {
            objectName: "saveUnitCounts"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: AppTheme.spacing
            implicitWidth: 200
            text: qsTr("save")
            isEnabled: root.state.isValid
            color: root.state.isValid ? AppTheme.primary : AppTheme.dragHandle
            onPressed: root.state.save()
        }
    }
}
