import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The content of a bottom sheet: drag handle, the optional title, then the child.
ColumnLayout {
    id: root
    property string title
    default property alias content: holder.data

    spacing: AppTheme.smallSpacing
    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: AppTheme.smallSpacing
        implicitWidth: AppTheme.dragHandleWidth
        implicitHeight: AppTheme.dragHandleHeight
        radius: height / 2
        color: AppTheme.dragHandle
    }
    Label {
        Layout.fillWidth: true
        visible: root.title !== ""
        text: root.title
        horizontalAlignment: Text.AlignHCenter
        color: AppTheme.primary
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontTitle
    }
    Item {
        id: holder
        Layout.fillWidth: true
        Layout.bottomMargin: AppTheme.spacing
        implicitHeight: childrenRect.height
    }
}
