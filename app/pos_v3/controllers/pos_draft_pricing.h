#pragma once

#include "event_bus.h"
#include "pos_v3/models/cart_line.h"
#include "pos_v3/models/pos_draft_invoice_output_model.h"
#include "pos_v3/models/validate_transaction_input_model.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class POSCustomerTransaction;
class POSMasterDataLoadedState;
class POSTransactionsController;

// The sales controller's pricing by the service: the cart sent as a draft invoice on each change
// (or on Ctrl+V), and the reply's lines, discounts and totals taken into the cart while it still
// stands for the cart that was sent.
class POSDraftPricing : public QObject
{
    Q_OBJECT

public:
    explicit POSDraftPricing(POSTransactionsController &sales);
    ~POSDraftPricing() override;

    QCoro::Task<> validate();
    // What the service said of the cart no longer holds, and a reply still on its way is not applied.
    void dropValidation();
    // A new sale: a reply that came while the editor was open is not asked again.
    void forgetPendingRevalidation() { m_revalidateAfterEditor = false; }
    [[nodiscard]] double getMaxDiscount() const;
    // Online mode is forced and the till is offline: the no-internet popup, and false.
    bool validateConnection(const POSMasterDataLoadedState &state);
    bool validateCustomer();
    // The sale as a draft invoice; with `isSubmit` the service turns it into an invoice.
    [[nodiscard]] ValidateTransactionInputModel draftRequest(const POSCustomerTransaction &sale, const POSMasterDataLoadedState &state,
                                                             bool isSubmit, std::optional<QString> localId) const;

private:
    void onValidateTransaction();
    void onSelectedLineChanged();
    // Whether a validation reply still stands for the sale and cart it was asked for.
    using StillCurrent = std::function<bool()>;
    QCoro::Task<> applyDraft(POSDraftInvoiceOutputModel draft, StillCurrent isCurrent);
    QCoro::Task<std::optional<QList<CartLinePtr>>> rebuildLines(const POSDraftInvoiceOutputModel &draft, StillCurrent isCurrent);

    POSTransactionsController &m_sales;
    // Each validation request takes the next number; a reply to an older one is dropped.
    quint64 m_validationSequence = 0;
    // A reply came while the line editor was open: the cart is validated again when it closes.
    bool m_revalidateAfterEditor = false;
    EventBus::ListenerId m_validateSubscription = 0;
};
