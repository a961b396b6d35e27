#pragma once

#include "pos_v3/controllers/pos_payment_lines.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/models/pos_cart.h"
#include "pos_v3/models/pos_invoice.h"
#include "pos_v3/models/pos_profile_data.h"
#include "pos_v3/models/pos_transaction.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The stage of a return against an invoice: loading the invoice (or the reason it could not be
// loaded) is the sale screen's initial state; the later stages follow. A transition stores a new
// state object.
using POSReturnInvoiceStatePtr = std::shared_ptr<POSTransactionsInitialState>;

// The invoice is loaded: its lines as the return cart, the refunds per payment method.
class POSReturnInvoiceLoadedState : public POSTransactionsInitialState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The return controller stores the states")

public:
    // The cart is built from the invoice's lines that have something left to return, with the
    // invoice's discount percent, and gives back what the invoice took off the lines it returns; the
    // first payment method is selected.
    POSReturnInvoiceLoadedState(POSInvoice invoice, std::shared_ptr<const POSProfileData> profileData, POSPaymentLinesPtr paymentLines);

    [[nodiscard]] const POSInvoice &invoice() const { return m_invoice; }
    // The invoice's lines as loaded, each at what is left to return of it: what a return may not exceed.
    [[nodiscard]] const QList<CartLinePtr> &invoiceLines() const { return m_invoiceLines; }
    // Every line of the invoice has come back already: nothing is left to return.
    [[nodiscard]] bool isWhollyReturned() const;
    [[nodiscard]] const POSProfileData &profileData() const { return *m_profileData; }
    [[nodiscard]] POSCart &cart() const { return *m_cart; }
    [[nodiscard]] const POSPaymentLinesPtr &paymentLines() const { return m_paymentLines; }
    // Holds the selected payment method's index.
    [[nodiscard]] POSLoadedStateValues &selection() const { return *m_selection; }
    // What the return refunds at most: its grand total, never above the invoice's, less what the
    // invoice still owes.
    [[nodiscard]] double outstandingAmount() const;

    // Another stage over the same invoice, profile and payment lines, sharing the cart: a later one,
    // or the loaded stage again when the service refused the return.
    explicit POSReturnInvoiceLoadedState(const POSReturnInvoiceLoadedState &source);

private:
    POSInvoice m_invoice;
    QList<CartLinePtr> m_invoiceLines;
    std::shared_ptr<const POSProfileData> m_profileData;
    std::shared_ptr<POSCart> m_cart;
    POSPaymentLinesPtr m_paymentLines;
    std::shared_ptr<POSLoadedStateValues> m_selection = std::make_shared<POSLoadedStateValues>();
};

// The return is stored at the till.
class POSReturnInvoiceCreatedState : public POSReturnInvoiceLoadedState, public POSRecorded
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The return controller stores the states")

public:
    POSReturnInvoiceCreatedState(const POSReturnInvoiceLoadedState &loaded, POSTransaction transaction)
        : POSReturnInvoiceLoadedState(loaded), POSRecorded{.transaction = std::move(transaction), .claim = {}}
    {
    }
};

// The service has the return.
class POSReturnInvoiceSubmittedState : public POSReturnInvoiceCreatedState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The return controller stores the states")

public:
    explicit POSReturnInvoiceSubmittedState(const POSReturnInvoiceCreatedState &created)
        : POSReturnInvoiceCreatedState(created, created.transaction)
    {
    }
};
