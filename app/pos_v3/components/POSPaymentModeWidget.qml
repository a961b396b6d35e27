import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// Receive or Pay, side by side on a white card; `modeChosen` reports a change only.
Item {
    id: root
    property bool isReceive: true
    signal modeChosen(bool receive)

    implicitHeight: card.implicitHeight + 10

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        implicitHeight: row.implicitHeight
        radius: AppTheme.cardRadius
        color: AppTheme.surface
        RowLayout {
            id: row
            anchors.fill: parent
            spacing: 0
            POSPaymentModeRadioItemWidget {
                objectName: "modeReceive"
                Layout.preferredWidth: row.width / 2
                isReceive: true
                currentIsReceive: root.isReceive
                onChosen: root.modeChosen(true)
            }
            POSPaymentModeRadioItemWidget {
                objectName: "modePay"
                Layout.preferredWidth: row.width / 2
                isReceive: false
                currentIsReceive: root.isReceive
                onChosen: root.modeChosen(false)
            }
        }
    }
}
