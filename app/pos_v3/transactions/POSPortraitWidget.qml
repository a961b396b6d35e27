import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The portrait sales and returns screen: app bar, status bar, the sale in one scrolling column
// (pulling it down starts a new sale) and the buttons of the sale's state pinned to the bottom.
Page {
    id: root
    required property POSTransactionsScreenController screen
    property POSPortraitWidgetState state: POSPortraitWidgetState { screen: root.screen }

    background: Rectangle { color: AppTheme.scaffoldBackground }
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true

    header: ColumnLayout {
        spacing: 0
        CustomAppBar {
            Layout.fillWidth: true
            title: root.screen.isSales ? qsTr("sales") : qsTr("return_item")
            backAction: root.screen.leaveCheck
            ToolButton {
                objectName: "syncButton"
                visible: root.screen.isOnline
                icon.source: "qrc:/Vendora/assets/sync_icon.svg"
                icon.width: 24
                icon.height: 24
                icon.color: AppTheme.primary
                onClicked: root.screen.reloadData()
            }
        }
        POSStatusBarWidget {
            Layout.fillWidth: true
            // The screen tells whether the app is online.
            offlineController: root.screen
            message: root.screen.deviceName
            unsyncedCount: root.screen.unsyncedCount
            onTapped: root.screen.openDatabaseViewer()
        }
    }

    Flickable {
        id: body
        objectName: "portraitBody"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(content.implicitHeight, height)
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        onDragEnded: if (body.contentY < -AppTheme.pullToRefreshDistance) root.screen.newSaleNow()
        ScrollIndicator.vertical: ScrollIndicator {}

        Loader {
            id: content
            width: body.width
            height: Math.max(implicitHeight, body.height)
            sourceComponent: {
                switch (root.state.body) {
                case POSPortraitWidgetState.Loaded: return loaded
                case POSPortraitWidgetState.Failed: return failed
                case POSPortraitWidgetState.Unexpected: return unexpected
                default: return loading
                }
            }
        }
    }
    // The keyboard's control stays in sight, and so does the cart as lines are added.
    AppFocusScroller {
        id: scroller
        flickable: body
    }

    Component {
        id: loading
        Item { CustomLoadingIndicator { anchors.centerIn: parent } }
    }
    Component {
        id: failed
        Item {
            POSErrorWidget {
                anchors.centerIn: parent
                width: parent.width - 2 * AppTheme.spacing
                message: root.screen.errorText
            }
        }
    }
    Component {
        id: unexpected
        Item {
            Label {
                anchors.centerIn: parent
                text: root.state.unexpectedText
                color: AppTheme.text
                font.family: AppTheme.fontFamily
            }
        }
    }
    Component {
        id: loaded
        WidgetDisabler {
            disabled: root.screen.isValidating
            implicitHeight: sale.implicitHeight
            POSMasterDataLoadedPortraitWidget {
                id: sale
                width: parent.width
                screen: root.screen
                state: root.state
                onCartResized: cart => scroller.show(cart)
            }
        }
    }

    footer: ColumnLayout {
        spacing: 0
        POSSendNotice {
            Layout.fillWidth: true
            Layout.margins: AppTheme.smallSpacing
            text: root.screen.sendNotice
        }
        Loader {
            objectName: "buttonRow"
            Layout.fillWidth: true
            sourceComponent: {
                switch (root.state.buttonRow) {
                case POSPortraitWidgetState.Building: return buildingButtons
                case POSPortraitWidgetState.Created: return createdButtons
                case POSPortraitWidgetState.Submitted: return submittedButtons
                default: return null
                }
            }
        }
    }
    Component {
        id: buildingButtons
        POSPortraitMasterDataLoadedButtons { screen: root.screen; state: root.state }
    }
    Component {
        id: createdButtons
        POSPortraitTransactionCreatedButtons { screen: root.screen; state: root.state }
    }
    Component {
        id: submittedButtons
        POSPortraitTransactionSubmittedButtons { screen: root.screen }
    }
}
