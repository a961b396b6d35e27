import QtQuick
import QtQuick.Controls
import Vendora

// A heading cell of a table: centred bold grey text that shrinks to fit two lines.
Label {
    id: root
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)
    font.family: AppTheme.fontFamily
    font.bold: true
    font.pixelSize: root.landscape ? AppTheme.fontBody : AppTheme.fontCaption
    color: AppTheme.grey
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
    maximumLineCount: 2
    elide: Text.ElideRight
    fontSizeMode: Text.Fit
    minimumPixelSize: AppTheme.tableMinimumFont
}
