import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The payment entry's party: always a customer.
Rectangle {
    implicitWidth: row.implicitWidth + 2 * AppTheme.spacing
    implicitHeight: row.implicitHeight + 2 * AppTheme.smallSpacing
    radius: AppTheme.detailsBoxRadius
    color: AppTheme.surface
    RowLayout {
        id: row
        anchors.centerIn: parent
        AppIcon {
            source: "qrc:/Vendora/assets/icons/person.svg"
            color: AppTheme.grey
        }
        Label {
            text: qsTr("party_type") + " :  "
            color: AppTheme.grey
            font.family: AppTheme.fontFamily
            font.bold: true
            font.pixelSize: AppTheme.fontCaption
        }
        Label {
            text: qsTr("customer")
            color: AppTheme.grey
            font.family: AppTheme.fontFamily
            font.weight: Font.Medium
            font.pixelSize: AppTheme.fontCaption
        }
    }
}
