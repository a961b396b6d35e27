import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The customer's available credit and credit limit on one line.
RowLayout {
    id: root
    required property POSCustomerCreditModel credit
    property color labelColor: AppTheme.primary
    property color valueColor: AppTheme.text
    property int labelWeight: Font.Medium
    property int valueWeight: Font.Medium
    property int valuePixelSize: AppTheme.fontSmall
    readonly property bool landscape: AppLayoutMetrics.isLandscape(Window.width, Window.height)

    spacing: 0
    Item { Layout.preferredWidth: AppTheme.spacing }
    Label {
        text: qsTr("available_credit") + ": "
        color: root.labelColor
        font.family: AppTheme.fontFamily
        font.weight: root.labelWeight
        font.pixelSize: AppTheme.fontSmall
    }
    Label {
        objectName: "availableCredit"
        text: root.credit.availableCreditText
        color: root.valueColor
        font.family: AppTheme.fontFamily
        font.weight: root.valueWeight
        font.pixelSize: root.valuePixelSize
    }
    Item { Layout.preferredWidth: root.landscape ? 235 : 20 }
    Label {
        text: qsTr("credit_limit") + ": "
        color: root.labelColor
        font.family: AppTheme.fontFamily
        font.weight: root.labelWeight
        font.pixelSize: AppTheme.fontSmall
    }
    Label {
        objectName: "creditLimit"
        text: root.credit.creditLimitText
        color: root.valueColor
        font.family: AppTheme.fontFamily
        font.weight: root.valueWeight
        font.pixelSize: root.valuePixelSize
    }
}
