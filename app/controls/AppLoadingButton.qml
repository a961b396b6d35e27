import QtQuick
import QtQuick.Controls
import Vendora

// A rounded full-width button whose label gives way to the spinner while busy; busy taps do nothing.
Button {
    id: root
    property string label
    property color backgroundColor: AppTheme.inactive
    property bool isLoading: false
    signal triggered()

    implicitHeight: AppTheme.buttonHeight
    font.family: AppTheme.fontFamily
    font.bold: true
    onClicked: if (!root.isLoading) root.triggered()

    contentItem: Item {
        implicitHeight: label.implicitHeight
        Label {
            id: label
            anchors.centerIn: parent
            visible: !root.isLoading
            text: root.label
            color: AppTheme.textOnPrimary
            font: root.font
        }
        CustomLoadingIndicator {
            anchors.centerIn: parent
            visible: root.isLoading
            light: true
        }
    }
    background: Rectangle {
        radius: AppTheme.pillRadius
        color: root.backgroundColor
    }
}
