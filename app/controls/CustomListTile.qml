import QtQuick
import QtQuick.Controls
import Vendora

// The app's row: leading view, title, optional subtitle, trailing view, laid out by
// CustomListTileLayout in the selected language's direction.
ItemDelegate {
    id: root
    property Item leading
    property Item title
    property Item subtitle
    property Item trailing
    property bool dense: false
    property real horizontalDensity: 0
    property real verticalDensity: 0
    property bool selected: false
    property color selectedTileColor: "transparent"
    property color focusColor: "transparent"
    // Texts and icons of a selected row; on a coloured selected tile they need the contrast.
    property color selectedColor: AppTheme.primary
    property real contentPaddingStart: 16
    property real contentPaddingEnd: 16
    // Texts and icons of the slots follow these: disabled grey, selected in selectedColor.
    readonly property color textColor: !root.enabled ? AppTheme.disabled : root.selected ? root.selectedColor : AppTheme.text
    readonly property color subtitleColor: !root.enabled ? AppTheme.disabled : root.selected ? root.selectedColor : AppTheme.grey
    readonly property color iconColor: !root.enabled ? AppTheme.disabled : root.selected ? root.selectedColor : AppTheme.iconDefault
    readonly property font titleFont: Qt.font({ family: AppTheme.fontFamily, pixelSize: root.dense ? AppTheme.fontDenseTitle : AppTheme.fontTitle, weight: Font.Medium })
    readonly property font subtitleFont: Qt.font({ family: AppTheme.fontFamily, pixelSize: root.dense ? AppTheme.fontDenseSubtitle : AppTheme.fontBody })

    focusPolicy: root.enabled ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: root.enabled
    leftPadding: AppDirectionality.isRightToLeft ? root.contentPaddingEnd : root.contentPaddingStart
    rightPadding: AppDirectionality.isRightToLeft ? root.contentPaddingStart : root.contentPaddingEnd
    topPadding: 0
    bottomPadding: 0
    implicitHeight: layout.implicitHeight
    Accessible.selected: root.selected

    background: Rectangle {
        color: root.visualFocus ? root.focusColor
             : root.selected ? root.selectedTileColor : "transparent"
    }
    contentItem: CustomListTileLayout {
        id: layout
        leading: root.leading
        title: root.title
        subtitle: root.subtitle
        trailing: root.trailing
        dense: root.dense
        horizontalDensity: root.horizontalDensity
        verticalDensity: root.verticalDensity
        rightToLeft: AppDirectionality.isRightToLeft
        overridesColors: !root.enabled || root.selected
        textColor: root.textColor
        subtitleColor: root.subtitleColor
        iconColor: root.iconColor
    }
}
