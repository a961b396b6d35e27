import QtQuick
import QtQuick.Controls
import Vendora

// One header cell of the cart table.
Label {
    id: root
    property string caption
    text: qsTr(root.caption)
    font.capitalization: Font.AllUppercase
    font.family: AppTheme.fontFamily
    font.bold: true
    font.pixelSize: AppTheme.fontCaption
    color: AppTheme.grey
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.WordWrap
    maximumLineCount: 2
    fontSizeMode: Text.Fit
    minimumPixelSize: AppTheme.fontSmall
}
