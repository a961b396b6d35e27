#pragma once

#include "event_bus.h"
#include "pos_v3/managers/pos_transaction_manager.h"
#include "pos_v3/models/cart_line.h"
#include "pos_v3/models/pos_draft_invoice_output_model.h"
#include "pos_v3/models/validate_transaction_input_model.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class POSReturnInvoiceController;
class POSReturnInvoiceLoadedState;

// The return screen's pricing by the service: the return cart sent as a draft invoice on each
// change, and the reply's lines and totals taken into it while it still stands for the cart sent.
class POSReturnPricing : public QObject
{
    Q_OBJECT

public:
    explicit POSReturnPricing(POSReturnInvoiceController &screen);
    ~POSReturnPricing() override;

    // Checks the return again on each change of its cart, from now on.
    void listen();
    QCoro::Task<> validate();
    [[nodiscard]] const std::optional<QString> &draftInvoiceId() const { return m_draftInvoiceId; }
    // A new load: the service's draft of the previous one no longer holds.
    void forgetDraft() { m_draftInvoiceId.reset(); }
    [[nodiscard]] ValidateTransactionInputModel draftRequest(const POSReturnInvoiceLoadedState &state, bool isSubmit,
                                                             std::optional<QString> localId) const;

private:
    void onValidateReturnInvoiceTransaction();
    QCoro::Task<> applyDraft(std::shared_ptr<POSReturnInvoiceLoadedState> state, QList<CartLinePtr> sentLines,
                             POSDraftInvoiceOutputModel reply);
    [[nodiscard]] static int invoiceLineOf(const POSReturnInvoiceLoadedState &state, const QList<CartLinePtr> &sentLines,
                                           int position, const POSItemCartOutputModel &replyLine);

    POSReturnInvoiceController &m_screen;
    std::unique_ptr<POSTransactionManager> m_transactionManager;
    std::optional<QString> m_draftInvoiceId;
    EventBus::ListenerId m_validateSubscription = 0;
};
