import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A title over a description that is cut after a few lines until the reader expands it.
ColumnLayout {
    id: root
    property string title
    property string description
    property int collapsedLines: 3
    property font titleFont: Qt.font({ family: AppTheme.fontFamily, bold: true, pixelSize: AppTheme.fontCaption })
    property color titleColor: AppTheme.text
    property font descriptionFont: Qt.font({ family: AppTheme.fontFamily, bold: true, pixelSize: AppTheme.fontCaption })
    property color descriptionColor: AppTheme.grey
    property bool expanded: false
    // Measured at the width the description really has, so a cut text always offers "see_more".
    readonly property bool exceeds: collapsedText.truncated

    spacing: 10

    Label {
        // Start-aligned in either direction, also for Latin text in Arabic.
        horizontalAlignment: Text.AlignLeft
        Layout.fillWidth: true
        Layout.leftMargin: 30
        Layout.rightMargin: 30
        Layout.topMargin: 10
        text: root.title
        font: root.titleFont
        color: root.titleColor
        wrapMode: Text.Wrap
    }
    Item {
        Layout.fillWidth: true
        Layout.leftMargin: 30
        Layout.rightMargin: 30
        visible: root.description !== ""
        implicitHeight: root.expanded ? expandedView.height : collapsedText.height

        Label {
            id: collapsedText
            width: parent.width
            opacity: root.expanded ? 0 : 1
            text: root.description
            font: root.descriptionFont
            color: root.descriptionColor
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: root.collapsedLines
            elide: Text.ElideNone
        }
        Rectangle {
            visible: !root.expanded && collapsedText.truncated
            anchors.bottom: collapsedText.bottom
            width: collapsedText.width
            height: collapsedText.font.pixelSize * 1.4
            gradient: Gradient {
                GradientStop { position: 0; color: AppTheme.surfaceFaded }
                GradientStop { position: 1; color: AppTheme.surface }
            }
        }
        ScrollView {
            id: expandedView
            visible: root.expanded
            width: parent.width
            height: root.Window.height / 3.5
            contentWidth: availableWidth
            TextEdit {
                width: expandedView.availableWidth
                readOnly: true
                selectByMouse: true
                text: root.description
                font: root.descriptionFont
                color: root.descriptionColor
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
    FlatButton {
        Layout.alignment: Qt.AlignHCenter
        visible: root.exceeds
        text: root.expanded ? qsTr("see_less") : qsTr("see_more")
        foregroundColor: AppTheme.primary
        font.bold: true
        font.pixelSize: AppTheme.fontCaption
        icon.source: root.expanded ? "qrc:/Vendora/assets/icons/arrow_up.svg" : "qrc:/Vendora/assets/icons/arrow_down.svg"
        onClicked: root.expanded = !root.expanded
    }
    Item {
        visible: !root.exceeds
        implicitHeight: 20
    }
}
