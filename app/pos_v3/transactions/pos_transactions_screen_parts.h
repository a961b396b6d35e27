#pragma once

#include "pos_v3/components/cart/cart_line_details_controller.h"
#include "pos_v3/components/cart/cart_table_model.h"
#include "pos_v3/components/items/pos_item_list_controller.h"
#include "pos_v3/components/pos_amount_fields_controller.h"
#include "pos_v3/components/pos_customer_credit_model.h"
#include "pos_v3/components/pos_customer_selector_state.h"
#include "pos_v3/components/pos_payment_methods_model.h"
#include "pos_v3/components/pos_pricing_table.h"
#include "logger_with_tag.h"
#include "pos_v3/controllers/pos_transactions_controller.h"

#include <QObject>
#include <QPointer>

#include <functional>

// The controllers of the sales screen's parts, kept on the sale in progress: the item list, the cart
// table, pricing table and customer selector of each sale, the payment blocks of each of its states,
// and the editor of the selected line.
class POSTransactionsScreenParts : public QObject
{
    Q_OBJECT

public:
    POSTransactionsScreenParts(POSTransactionsController &controller, POSSessionPtr session, QPointer<QObject> onlineSource,
                               QString transactionType, LoggerWithTag logger, QObject *parent);
    ~POSTransactionsScreenParts() override;

    [[nodiscard]] POSItemListController *itemList() const { return m_itemList; }
    [[nodiscard]] CartTableModel *cartTable() const { return m_cartTable; }
    [[nodiscard]] POSPricingTable *pricingTable() const { return m_pricingTable; }
    [[nodiscard]] POSCustomerSelectorState *customerSelector() const { return m_customerSelector; }
    [[nodiscard]] POSCustomerCreditModel *credit() const { return m_credit; }
    [[nodiscard]] POSPaymentMethodsModel *paymentMethods() const { return m_paymentMethods; }
    [[nodiscard]] POSAmountFieldsController *amountFields() const { return m_amountFields; }
    [[nodiscard]] CartLineDetailsController *lineEditor() const { return m_lineEditor; }
    // The details of the item controller's selected result, while there is one.
    [[nodiscard]] ItemDetailsController *itemDetails() const;

    // A new sale: its cart table, pricing table and customer selector.
    void remakeSaleModels();
    // A new state of the sale: the list shows its first page once loaded, and the payment blocks start anew.
    void followState(bool loaded);
    void remakeLineEditor();
    void followSelectedItem();
    // Choosing Cash says so.
    void paymentMethodSelected();
    void customerCleared();

signals:
    void saleModelsChanged();
    void paymentModelsChanged();
    void lineEditorChanged();
    void cashChosen();

private:
    void makeItemList();
    void remakePaymentModels();
    [[nodiscard]] bool isSales() const;
    [[nodiscard]] QString currency() const;
    [[nodiscard]] std::shared_ptr<POSMasterDataLoadedState> loadedState() const;
    // Asks the app whether it is online; it outlives this object in the models made with it.
    [[nodiscard]] std::function<bool()> onlineCheck() const;

    POSTransactionsController &m_controller;
    POSSessionPtr m_session;
    QPointer<QObject> m_onlineSource;
    QString m_transactionType;
    LoggerWithTag m_logger;
    POSItemListController *m_itemList = nullptr;
    bool m_itemsListed = false;
    CartTableModel *m_cartTable = nullptr;
    POSPricingTable *m_pricingTable = nullptr;
    POSCustomerSelectorState *m_customerSelector = nullptr;
    POSCustomerCreditModel *m_credit = nullptr;
    POSPaymentMethodsModel *m_paymentMethods = nullptr;
    POSAmountFieldsController *m_amountFields = nullptr;
    CartLineDetailsController *m_lineEditor = nullptr;
};
