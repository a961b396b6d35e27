import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// A borderless text field of the contact form with a line under it; it reports every change.
ColumnLayout {
    id: root
    property string hint
    property int lines: 1
    signal edited(string text)

    spacing: 0

    TextArea {
        id: field
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(implicitHeight, root.lines * (font.pixelSize * 1.6) + topPadding + bottomPadding)
        placeholderText: root.hint
        placeholderTextColor: AppTheme.grey
        wrapMode: TextEdit.Wrap
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontCaption
        background: null
        leftPadding: 0
        rightPadding: 0
        focus: true
        activeFocusOnTab: true
        onTextChanged: root.edited(text)
        // Tab moves on instead of typing a tab.
        KeyNavigation.priority: KeyNavigation.BeforeItem
        Keys.onTabPressed: (event) => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
        Keys.onBacktabPressed: (event) => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true }
        // A one-line field moves on with Enter, as its "next" action says.
        Keys.onReturnPressed: (event) => { event.accepted = root.lines === 1; if (event.accepted) nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason) }
        Keys.onEnterPressed: (event) => { event.accepted = root.lines === 1; if (event.accepted) nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason) }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: field.activeFocus ? 2 : 1
        color: field.activeFocus ? AppTheme.primary : AppTheme.grey
    }
}
