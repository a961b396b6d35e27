import QtQuick
import QtQuick.Controls
import Vendora

// A data cell of a table: centred text that shrinks to fit its lines (two unless told); a tap
// anywhere runs `tapped`.
Item {
    id: root
    property string text
    property color textColor: AppTheme.text
    property int pixelSize: AppTheme.fontCaption
    property int fontWeight: Font.Medium
    property int maxLines: 2
    signal tapped()

    implicitWidth: label.implicitWidth
    implicitHeight: Math.max(label.implicitHeight, AppTheme.iconSize)

    Label {
        id: label
        anchors.fill: parent
        text: root.text
        color: root.textColor
        font.family: AppTheme.fontFamily
        font.pixelSize: root.pixelSize
        font.weight: root.fontWeight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // Lines break between words only: a word wider than the cell (an invoice number, an item
        // name) shrinks the text instead of going on over a second line.
        wrapMode: Text.WordWrap
        maximumLineCount: root.maxLines
        elide: Text.ElideRight
        fontSizeMode: Text.Fit
        minimumPixelSize: AppTheme.tableMinimumFont
    }

    TapHandler {
        onTapped: root.tapped()
    }
}
