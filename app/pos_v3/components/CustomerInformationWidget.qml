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
    // Gaps, then the name and the group give way on a narrow screen: the phone is kept whole.
    component Gap: Item {
        Layout.fillWidth: true
        Layout.minimumWidth: 8
    }
    component ShrinkingValue: Value {
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.maximumWidth: implicitWidth
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
    }
    Item { Layout.preferredWidth: AppTheme.spacing }
    Caption { text: qsTr("customer_name") + ": " }
    ShrinkingValue {
        Layout.maximumWidth: 250
        text: root.customerName
    }
    Gap { Layout.maximumWidth: 20 }
    Caption { text: qsTr("customerGroup") + ": " }
    ShrinkingValue { text: root.customerGroup }
    Gap { Layout.maximumWidth: 90 }
    Caption { text: qsTr("phone_number") + ": " }
    Value { text: root.phone }
    Item { Layout.preferredWidth: AppTheme.spacing }
}
