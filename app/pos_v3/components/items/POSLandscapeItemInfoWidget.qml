import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A labelled value of the landscape item details: the label above a bordered box, shaded lighter when empty.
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
        implicitHeight: 60
        radius: 8
        border.color: AppTheme.dragHandle
        color: root.value === "" ? AppTheme.scaffoldBackground : AppTheme.surface
        Label {
            anchors.fill: parent
            anchors.margins: 8
            text: root.value
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            font.family: AppTheme.fontFamily
            font.bold: true
        }
    }
}
