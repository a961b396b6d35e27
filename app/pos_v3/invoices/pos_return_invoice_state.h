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

// The stage of a return against an invoice. A transition stores a new state object.
class POSReturnInvoiceState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The return controller stores the states")

public:
    using QObject::QObject;
};

using POSReturnInvoiceStatePtr = std::shared_ptr<POSReturnInvoiceState>;

// Loading the invoice, or the reason it could not be loaded.
class POSReturnInvoiceInitialState : public POSReturnInvoiceState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The return controller stores the states")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isValidating READ isValidating NOTIFY isValidatingChanged)
    Q_PROPERTY(QString error READ errorOrEmpty NOTIFY errorChanged)

public:
    explicit POSReturnInvoiceInitialState(std::optional<QString> error = std::nullopt) : m_error(std::move(error)) {}

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isValidating() const { return m_isValidating; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] QString errorOrEmpty() const { return m_error.value_or(QString()); }
    void setLoading(bool loading);
    void setValidating(bool validating);
    void setError(std::optional<QString> error);

signals:
    void isLoadingChanged();
    void isValidatingChanged();
    void errorChanged();

private:
    bool m_isLoading = false;
    bool m_isValidating = false;
    std::optional<QString> m_error;
};

// The invoice is loaded: its lines as the return cart, the refunds per payment method.
class POSReturnInvoiceLoadedState : public POSReturnInvoiceInitialState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The return controller stores the states")

public:
    // The cart is built from the invoice's lines with the invoice's cart discount; the first
    // payment method is selected.
    POSReturnInvoiceLoadedState(POSInvoice invoice, std::shared_ptr<const POSProfileData> profileData, POSPaymentLinesPtr paymentLines);

    [[nodiscard]] const POSInvoice &invoice() const { return m_invoice; }
    // The invoiced lines as loaded: the quantities a return may not exceed.
    [[nodiscard]] const QList<CartLinePtr> &invoiceLines() const { return m_invoiceLines; }
    [[nodiscard]] const POSProfileData &profileData() const { return *m_profileData; }
    [[nodiscard]] POSCart &cart() const { return *m_cart; }
    [[nodiscard]] const POSPaymentLinesPtr &paymentLines() const { return m_paymentLines; }
    // Holds the selected payment method's index.
    [[nodiscard]] POSLoadedStateValues &selection() const { return *m_selection; }
    // What the return refunds at most: its grand total less what the invoice still owes.
    [[nodiscard]] double outstandingAmount() const;

protected:
    // A later stage over the same invoice, profile and payment lines, sharing the cart.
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
class POSReturnInvoiceCreatedState : public POSReturnInvoiceLoadedState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The return controller stores the states")

public:
    POSReturnInvoiceCreatedState(const POSReturnInvoiceLoadedState &loaded, POSTransaction transaction)
        : POSReturnInvoiceLoadedState(loaded), transaction(std::move(transaction))
    {
    }

    POSTransaction transaction;
};

// The service has the return.
class POSReturnInvoiceSubmittedState : public POSReturnInvoiceCreatedState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The return controller stores the states")
    Q_PROPERTY(int printCount READ printCount NOTIFY printCountChanged)

public:
    explicit POSReturnInvoiceSubmittedState(const POSReturnInvoiceCreatedState &created)
        : POSReturnInvoiceCreatedState(created, created.transaction)
    {
    }

    [[nodiscard]] int printCount() const { return m_printCount; }
    void setPrintCount(int count);

signals:
    void printCountChanged();

private:
    int m_printCount = 0;
};
