import QtQuick
import QtQuick.Controls
import Vendora

// A hint under a listing's search: a light bulb and the text.
Row {
    id: root
    property string hint

    spacing: AppTheme.smallSpacing
    Image {
        width: 10
        height: 13
        anchors.top: parent.top
        anchors.topMargin: 2
        source: "qrc:/Vendora/assets/lightbulb.svg"
        sourceSize: Qt.size(10, 13)
    }
    Label {
        width: root.width - 10 - root.spacing
        text: root.hint
        wrapMode: Text.Wrap
        color: AppTheme.grey
        font.family: AppTheme.fontFamily
        font.weight: Font.Medium
        font.pixelSize: AppTheme.fontCaption
        horizontalAlignment: Text.AlignLeft
    }
}
