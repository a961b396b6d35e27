import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A labelled value of the landscape item details: the label above a bordered box, shaded lighter
// when empty. The box grows with its value rather than cut it: a price is read whole.
ColumnLayout {
    id: root
    property string title
    property string value

    spacing: 4
    Label {
        Layout.fillWidth: true
        elide: Text.ElideRight
        text: root.title
        color: AppTheme.grey
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
    Rectangle {
        Layout.fillWidth: true
        implicitWidth: 200
        implicitHeight: Math.max(60, valueText.implicitHeight + 2 * valueText.anchors.margins)
        radius: 8
        border.color: AppTheme.dragHandle
        color: root.value === "" ? AppTheme.scaffoldBackground : AppTheme.surface
        Label {
            id: valueText
            anchors.fill: parent
            anchors.margins: 8
            text: root.value
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            // Two lines of the Arabic font stand as high as two of the Latin one.
            lineHeightMode: Text.FixedHeight
            lineHeight: AppTheme.lineHeight(font.pixelSize)
            font.family: AppTheme.fontFamily
            font.bold: true
        }
    }
}
