import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// One line about the sale's customer: name, group and phone; a missing value shows as nothing.
RowLayout {
    id: root
    property string customerName
    property string phone
    property string customerGroup

    spacing: 0
    component Caption: Label {
        color: AppTheme.primary
        font.family: AppTheme.fontFamily
        font.bold: true
        font.pixelSize: AppTheme.fontBody
    }
    component Value: Label {
        color: AppTheme.text
        font.family: AppTheme.fontFamily
        font.weight: Font.Light
        font.pixelSize: AppTheme.fontTitle
    }
    Item { Layout.preferredWidth: AppTheme.spacing }
    Caption { text: qsTr("customer_name") + ": " }
    Value {
        Layout.preferredWidth: 250
        text: root.customerName
        maximumLineCount: 3
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
    }
    Item { Layout.preferredWidth: 20 }
    Caption { text: qsTr("customerGroup") + ": " }
    Value { text: root.customerGroup }
    Item { Layout.preferredWidth: 90 }
    Caption { text: qsTr("phone_number") + ": " }
    Value { text: root.phone }
    Item { Layout.preferredWidth: AppTheme.spacing }
}
