import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The landscape app bar of the sales and returns screen: sync state beside the title, then held
// sales, the contracting summary, shift closing, master-data reload and the connection indicator.
POSLandscapeAppBar {
    id: root
    required property POSTransactionsScreenController screen

    title: root.screen.isSales ? qsTr("sales") : qsTr("return_item")
    session: root.screen.session
    leaveCheck: root.screen.leaveCheck
    disableBackButton: root.screen.disableBackButton
    routeName: root.screen.routeName
    features: root.screen.featuresButtons
    titleSuffix: Component {
        Item {
            implicitWidth: root.screen.unsyncedCount > 0 ? unsynced.implicitWidth : synced.width
            implicitHeight: Math.max(unsynced.implicitHeight, synced.height)
            AppIcon {
                id: synced
                anchors.verticalCenter: parent.verticalCenter
                visible: root.screen.unsyncedCount <= 0
                source: "qrc:/Vendora/assets/icons/done_all.svg"
                color: AppTheme.success
                size: 20
            }
            Label {
                id: unsynced
                objectName: "unsyncedCount"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.screen.unsyncedCount > 0
                text: qsTr("unsynced") + ": " + root.screen.unsyncedCount
                color: AppTheme.success
                font.family: AppTheme.fontFamily
                font.bold: true
            }
        }
    }

    ComboBox {
        id: held
        objectName: "heldTransactions"
        visible: root.screen.isSales
        Layout.preferredWidth: 200
        model: root.screen.heldTransactions
        flat: true
        contentItem: Label {
            leftPadding: 8
            text: qsTr("select_transaction")
            color: AppTheme.grey
            font.family: AppTheme.fontFamily
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        indicator: AppIcon {
            x: held.mirrored ? 4 : held.width - width - 4
            y: (held.height - height) / 2
            source: "qrc:/Vendora/assets/icons/arrow_down.svg"
            color: AppTheme.primary
            size: 20
        }
        onActivated: (index) => root.screen.pickHeldTransaction(index)
    }
    POSSelectedContractingWidget {
        visible: root.screen.isLoaded
        contractor: root.screen.contractorTitle
        contract: root.screen.contractTitle
    }
    CloseShiftButton {
        Layout.leftMargin: 16 + 15
        Layout.rightMargin: 16 + 5
        onCloseShiftPressed: root.screen.openCloseShift()
    }
    ToolButton {
        objectName: "syncButton"
        visible: root.screen.isOnline
        icon.source: "qrc:/Vendora/assets/sync_icon.svg"
        icon.color: AppTheme.primary
        icon.width: 30
        icon.height: 30
        Accessible.name: qsTr("reload_master_data")
        onClicked: root.screen.reloadData()
        ToolTip.text: root.screen.shortcutHint("reload")
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: AppTheme.hintDelay
    }
    ToolButton {
        objectName: "connectionIndicator"
        Layout.leftMargin: 16
        icon.source: "qrc:/Vendora/assets/connection_icon.svg"
        icon.color: root.screen.isOnline ? AppTheme.success : AppTheme.errorRed
        icon.width: 30
        icon.height: 30
        Accessible.name: root.screen.isOnline ? qsTr("online") : qsTr("offline")
        onClicked: root.screen.openDatabaseViewer()
    }
}
