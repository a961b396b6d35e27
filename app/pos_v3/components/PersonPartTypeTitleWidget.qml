import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The person selector's prompt: a text and a down-arrow; a tap, Enter or Space opens the picker.
ItemDelegate {
    id: root
    property string prompt
    signal chosen()

    focusPolicy: Qt.StrongFocus
    onClicked: root.chosen()
    contentItem: RowLayout {
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: root.prompt
            color: AppTheme.grey
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontBody
        }
        AppIcon {
            source: "qrc:/Vendora/assets/icons/arrow_down.svg"
            color: AppTheme.grey
        }
    }
}
