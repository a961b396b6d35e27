#pragma once

#include "pos_v3/components/cart/cart_table_model.h"
#include "pos_v3/components/pos_amount_fields_controller.h"
#include "pos_v3/components/pos_customer_credit_model.h"
#include "pos_v3/components/pos_customer_selector_state.h"
#include "pos_v3/components/pos_payment_methods_model.h"
#include "pos_v3/components/pos_pricing_table.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class POSTransactionsController;
class PolicyPresenter;

// The screen parts of the sale in progress (cart table, totals, customer picker, credit, payment
// methods and amounts), made anew for each sale and each loaded state, and the sales screen's
// answers to a chosen or cleared customer.
class POSSaleParts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales screen makes the parts of its sale")
    Q_PROPERTY(CartTableModel *cartTable READ cartTable NOTIFY saleChanged)
    Q_PROPERTY(POSPricingTable *pricingTable READ pricingTable CONSTANT)
    Q_PROPERTY(POSCustomerSelectorState *customerSelector READ customerSelector NOTIFY saleChanged)
    Q_PROPERTY(POSCustomerCreditModel *customerCredit READ customerCredit NOTIFY paymentChanged)
    Q_PROPERTY(POSPaymentMethodsModel *paymentMethods READ paymentMethods NOTIFY paymentChanged)
    Q_PROPERTY(POSAmountFieldsController *amountFields READ amountFields NOTIFY paymentChanged)

public:
    struct Setup
    {
        PolicyPresenter &presenter;
        std::function<bool()> isOnline;
        // Which form the customer search opens in.
        bool landscape = false;
    };

    POSSaleParts(POSTransactionsController &controller, Setup setup, QObject *parent = nullptr);

    [[nodiscard]] CartTableModel *cartTable() const { return m_cartTable; }
    [[nodiscard]] POSPricingTable *pricingTable() const { return m_pricingTable; }
    [[nodiscard]] POSCustomerSelectorState *customerSelector() const { return m_customerSelector; }
    [[nodiscard]] POSCustomerCreditModel *customerCredit() const { return m_customerCredit; }
    [[nodiscard]] POSPaymentMethodsModel *paymentMethods() const { return m_paymentMethods; }
    [[nodiscard]] POSAmountFieldsController *amountFields() const { return m_amountFields; }

signals:
    void saleChanged();
    void paymentChanged();
    // A line of the cart table was tapped and is now the cart controller's selected line.
    void lineTapped();
    // A payment method card was chosen (again or anew).
    void paymentMethodChosen(const QString &methodId);

private:
    void onSaleChanged();
    void onStateChanged();
    void buildSaleParts();
    void buildPaymentParts();
    void onCustomerSelected();
    void onCustomerCleared();
    [[nodiscard]] bool forceOnline() const;

    POSTransactionsController &m_controller;
    Setup m_setup;
    QPointer<POSCustomerTransaction> m_sale;
    QPointer<POSLoadedStateValues> m_values;
    CartTableModel *m_cartTable = nullptr;
    POSPricingTable *m_pricingTable = new POSPricingTable(this);
    POSCustomerSelectorState *m_customerSelector = nullptr;
    POSCustomerCreditModel *m_customerCredit = nullptr;
    POSPaymentMethodsModel *m_paymentMethods = nullptr;
    POSAmountFieldsController *m_amountFields = nullptr;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_cartConnection;
};
