import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

// The right column: customer and credit, the customer picker with the contracting button, the cart
// with its counts and discount links, and the totals and the state's button row pinned to the bottom.
ColumnLayout {
    id: root
    required property POSTransactionsScreenController screen

    spacing: 0
    ScrollView {
        id: scroll
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        clip: true

        WidgetDisabler {
            width: scroll.availableWidth
            height: block.implicitHeight
            disabled: root.screen.isPaymentLocked
            ColumnLayout {
                id: block
                width: parent.width
                spacing: 8

                Rectangle {
                    Layout.fillWidth: true
                    Layout.margins: 10
                    Layout.preferredHeight: customerCard.implicitHeight + 20
                    radius: AppTheme.detailsBoxRadius
                    color: AppTheme.surface
                    ColumnLayout {
                        id: customerCard
                        anchors.fill: parent
                        anchors.margins: 10
                        CustomerInformationWidget {
                            objectName: "customerInformation"
                            Layout.fillWidth: true
                            customerName: root.screen.customerName
                            phone: root.screen.customerPhone
                            customerGroup: root.screen.customerGroup
                        }
                        Loader {
                            Layout.fillWidth: true
                            active: root.screen.credit !== null
                            sourceComponent: POSCustomerCredit { credit: root.screen.credit }
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 10
                    Layout.rightMargin: 10
                    POSCustomerSelectorWidget {
                        Layout.preferredWidth: 600
                        Layout.maximumWidth: Math.max(0, root.width - 80)
                        state: root.screen.customerSelector
                        searchHint: root.screen.shortcutHint("selectCustomer")
                        detailsHint: root.screen.shortcutHint("customerDetails")
                        addHint: root.screen.shortcutHint("newCustomer")
                    }
                    ContractingButton {
                        visible: root.screen.isSales
                        isEnabled: root.screen.contractingEnabled
                        onContractingPressed: root.screen.contractingTapped(root.Window.width, root.Window.height)
                    }
                    Item { Layout.fillWidth: true }
                }
                WidgetDisabler {
                    id: cartArea
                    Layout.fillWidth: true
                    Layout.preferredHeight: cart.implicitHeight
                    disabled: !root.screen.hasCustomer
                    onTappedWhileDisabled: root.screen.explainCustomerRequired()
                    ColumnLayout {
                        id: cart
                        width: parent.width
                        spacing: 0
                        Image {
                            objectName: "emptyCartImage"
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: 150
                            Layout.bottomMargin: 150
                            visible: !root.screen.hasLines
                            source: "qrc:/Vendora/assets/no_requests_image.svg"
                            sourceSize.height: 220
                        }
                        CartWidget {
                            id: cartTable
                            objectName: "cartTable"
                            Layout.fillWidth: true
                            visible: root.screen.hasLines
                            model: root.screen.cartTable
                            focusHint: root.screen.shortcutHint("cart")
                            deleteHint: root.screen.shortcutHint("deleteLine")
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.topMargin: 5
                            Layout.leftMargin: 10
                            Layout.rightMargin: 10
                            visible: root.screen.hasLines
                            Label {
                                text: root.screen.itemsPiecesText
                                color: AppTheme.grey
                                font.family: AppTheme.fontFamily
                            }
                            Item { Layout.fillWidth: true }
                            WidgetDisabler {
                                visible: root.screen.isSales
                                disabled: !root.screen.discountAllowed
                                implicitWidth: discountLink.implicitWidth
                                implicitHeight: discountLink.implicitHeight
                                POSTextButtonWidget {
                                    id: discountLink
                                    objectName: "addDiscount"
                                    text: qsTr("add_discount")
                                    hint: root.screen.shortcutHint("discount")
                                    onPressed: root.screen.discountTapped()
                                }
                            }
                            Label {
                                visible: root.screen.isSales
                                text: "/"
                                color: AppTheme.grey
                            }
                            // Inactive while the extras are off, as nothing turns them on.
                            POSTextButtonWidget {
                                objectName: "addPromoCode"
                                visible: root.screen.isSales
                                text: qsTr("add_promo_code")
                                color: root.screen.extrasEnabled ? AppTheme.primary : AppTheme.grey
                                onPressed: root.screen.promoCodeTapped()
                            }
                        }
                    }
                }
            }
        }
    }
    // Under the scrolling cart, not in it: the grand total stays in sight however long the cart.
    POSPricingTableWidget {
        Layout.fillWidth: true
        visible: root.screen.hasLines
        table: root.screen.pricingTable
        errorInDiscount: root.screen.errorInDiscount
    }
    Loader {
        Layout.alignment: Qt.AlignHCenter | Qt.AlignBottom
        Layout.fillWidth: true
        sourceComponent: root.screen.stateKind === POSTransactionsScreenController.CreatedState
                         || root.screen.stateKind === POSTransactionsScreenController.SubmittedState ? createdRow
                         : root.screen.stateKind === POSTransactionsScreenController.CheckoutState ? checkoutRow
                         : root.screen.stateKind === POSTransactionsScreenController.LoadedState ? loadedRow : null
    }
    Item { Layout.preferredHeight: 20 }

    Component { id: loadedRow; POSLandscapeMasterDataLoadedButtons { screen: root.screen } }
    Component { id: checkoutRow; POSLandscapeTransactionCheckoutButtons { screen: root.screen } }
    Component { id: createdRow; POSLandscapeTransactionCreatedButtons { screen: root.screen } }

    Connections {
        target: root.screen
        function onCartFocusRequested() { cartTable.focusLines() }
    }
}
