import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The sale's notes and its needs-review flag; both belong to the sales controller, which copies
// them into the sale when it is created.
Rectangle {
    id: root
    property string notes
    property bool needsReview: false
    signal notesEdited(string notes)
    signal needsReviewToggled(bool needsReview)

    implicitWidth: Window.width - 30
    implicitHeight: column.implicitHeight + 2 * AppTheme.smallSpacing
    radius: AppTheme.cardRadius
    color: AppTheme.surface

    ColumnLayout {
        id: column
        x: AppTheme.spacing
        y: AppTheme.smallSpacing
        width: parent.width - 2 * AppTheme.spacing
        CheckBox {
            objectName: "needsReview"
            text: qsTr("needs_review")
            checked: root.needsReview
            font.family: AppTheme.fontFamily
            onToggled: root.needsReviewToggled(checked)
        }
        TextArea {
            objectName: "notesField"
            Layout.fillWidth: true
            Layout.maximumHeight: 4 * font.pixelSize * 1.6 + topPadding + bottomPadding
            placeholderText: qsTr("notes")
            text: root.notes
            wrapMode: TextEdit.Wrap
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
            background: null
            // Tab leaves the notes like any other field instead of typing a tab.
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            onTextChanged: if (text !== root.notes) root.notesEdited(text)
        }
    }
}
