import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// One cell of a cart line: its title, the add-on lines' texts below it, and an optional leading view.
Item {
    id: root
    property string title
    property var subtitles: []
    property int maxLines: 1
    default property alias leading: leadingSlot.data
    signal tapped()

    implicitHeight: column.implicitHeight
    RowLayout {
        anchors.fill: parent
        spacing: 4
        Item {
            id: leadingSlot
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            visible: children.length > 0
        }
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                // A cell of fixed height gives its title what the subtitles leave: a title that
                // needs more lines than fit there shrinks.
                Layout.fillHeight: true
                verticalAlignment: Text.AlignVCenter
                text: root.title
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
                color: AppTheme.text
                horizontalAlignment: Text.AlignHCenter
                // Lines break between words only: a word wider than the cell shrinks the text
                // instead ("Paracetamol", never "Paracetamo" over "l").
                wrapMode: Text.WordWrap
                maximumLineCount: root.maxLines
                elide: Text.ElideRight
                fontSizeMode: Text.Fit
                minimumPixelSize: AppTheme.tableMinimumFont
                lineHeightMode: Text.FixedHeight
                lineHeight: AppTheme.lineHeight(font.pixelSize)
            }
            Repeater {
                model: root.subtitles
                Label {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSmall
                    color: AppTheme.grey
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    lineHeightMode: Text.FixedHeight
                    lineHeight: AppTheme.lineHeight(font.pixelSize)
                }
            }
        }
    }
}
