import QtQuick
import QtQuick.Controls
import Vendora

// One generator card: the feature's title, its current code and a ring of the time left.
Rectangle {
    id: root
    required property TOTPCardController card

    color: AppTheme.surface
    radius: AppTheme.sheetRadius
    implicitHeight: tile.implicitHeight + 2 * AppTheme.smallSpacing

    CustomListTile {
        id: tile
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        focusPolicy: Qt.NoFocus
        title: Label {
            text: root.card.title
            color: AppTheme.text
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontTitle
        }
        subtitle: Label {
            objectName: "totpCode"
            text: root.card.currentCode
            color: AppTheme.primary
            font.family: AppTheme.fontFamily
            font.pixelSize: 32
            font.letterSpacing: 4
        }
        trailing: AppProgressRing {
            objectName: "countdownRing"
            implicitWidth: 32
            implicitHeight: 32
            value: root.card.remaining
            color: AppTheme.primary
            trackColor: AppTheme.dragHandle
        }
    }
}
