import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// One payment method's card: title and icon, and its amount when amounts are shown and the card
// is not the selected one.
AbstractButton {
    id: root
    property string title
    property url iconSource
    property bool isSelected: false
    property bool showAmounts: false
    property string amountText

    activeFocusOnTab: true
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        radius: AppTheme.detailsBoxRadius
        color: AppTheme.surface
        border.width: root.isSelected ? 2 : (root.activeFocus ? 1 : 0)
        border.color: root.isSelected ? AppTheme.primary : AppTheme.focusRing
        layer.enabled: false
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: parent.radius
            color: AppTheme.shadow
            opacity: 0.3
        }
    }
    contentItem: ColumnLayout {
        spacing: 2
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 15
            Label {
                text: root.title
                font.family: AppTheme.fontFamily
                font.bold: true
                font.pixelSize: AppTheme.fontCaption
                color: AppTheme.text
            }
            Image {
                source: root.iconSource
                sourceSize.height: 28
                fillMode: Image.PreserveAspectFit
            }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            visible: root.showAmounts
            text: root.isSelected ? "" : root.amountText
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
            color: AppTheme.grey
        }
    }
}
