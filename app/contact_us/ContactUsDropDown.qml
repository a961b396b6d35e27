import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The request type: its title or the hint, and a list of the types to pick from.
FocusScope {
    id: root
    required property var titles
    // The position of the chosen type; -1 while none is chosen.
    required property int chosen
    signal picked(int index)

    implicitHeight: column.implicitHeight
    activeFocusOnTab: true
    Keys.onReturnPressed: picker.open()
    Keys.onSpacePressed: picker.open()

    ColumnLayout {
        id: column
        width: parent.width
        spacing: AppTheme.smallSpacing
        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: root.chosen >= 0 ? root.titles[root.chosen] : qsTr("complaint_type") + " *"
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: root.chosen >= 0 ? AppTheme.text : AppTheme.grey
                font.family: AppTheme.fontFamily
                font.bold: root.chosen >= 0
                font.pixelSize: AppTheme.fontCaption
            }
            AppIcon {
                size: 20
                source: "qrc:/Vendora/assets/icons/arrow_down.svg"
                color: AppTheme.secondary
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: root.activeFocus ? 2 : 1
            color: root.activeFocus ? AppTheme.primary : AppTheme.grey
        }
    }
    TapHandler {
        onTapped: {
            root.forceActiveFocus()
            picker.open()
        }
    }

    Popup {
        id: picker
        objectName: "requestTypePicker"
        y: root.height
        width: root.width
        padding: 0
        modal: true
        focus: true
        onAboutToShow: options.currentIndex = root.chosen
        contentItem: ListView {
            id: options
            implicitHeight: contentHeight
            model: root.titles
            currentIndex: root.chosen
            keyNavigationEnabled: true
            focus: true
            delegate: ItemDelegate {
                id: option
                required property string modelData
                required property int index
                objectName: "requestTypeOption:" + option.index
                width: ListView.view.width
                text: option.modelData
                // The arrow keys move the current option: it is the one marked.
                highlighted: option.ListView.isCurrentItem
                font.family: AppTheme.fontFamily
                onClicked: {
                    root.picked(option.index)
                    picker.close()
                }
                Keys.onReturnPressed: option.clicked()
            }
        }
    }
}
