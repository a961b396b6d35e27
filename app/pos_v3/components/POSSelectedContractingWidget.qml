import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The chosen contractor and contract of a contracting sale, in green; empty without either.
RowLayout {
    id: root
    property string contractor
    property string contract

    spacing: 0
    component Fact: Label {
        color: AppTheme.success
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontBody
    }
    Fact {
        visible: root.contractor !== ""
        text: POSSummaryTexts.contractor(root.contractor)
    }
    Rectangle {
        visible: root.contractor !== "" && root.contract !== ""
        Layout.leftMargin: AppTheme.spacing
        Layout.rightMargin: AppTheme.spacing
        Layout.preferredWidth: 1
        Layout.preferredHeight: 30
        color: AppTheme.inactive
    }
    Fact {
        visible: root.contract !== ""
        text: POSSummaryTexts.contract(root.contract)
    }
}
