import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A captioned field of the line editor with a red mark while a required entry is missing.
ColumnLayout {
    id: root
    property string title
    property bool showError: false
    default property alias child: slot.data

    spacing: 2
    Item { implicitHeight: 19 }
    RowLayout {
        Label {
            Layout.fillWidth: true
            text: root.title
            color: AppTheme.grey
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
        }
        Image {
            objectName: "requiredMark"
            visible: root.showError
            source: "qrc:/Vendora/assets/error-marker.svg"
            sourceSize.width: 16
            ToolTip.visible: markHover.hovered
            ToolTip.text: "This field required"
            HoverHandler { id: markHover }
        }
    }
    Item {
        id: slot
        Layout.fillWidth: true
        implicitHeight: childrenRect.height
    }
}
