/*
 * Prices a return by sending its cart to the service as a draft and rebuilding the cart lines from
 * the reply. A change event withdraws the validated mark and the server totals, then starts a new
 * check if the profile wants one. The check suspends while it waits for the service and for the
 * item store, so it confirms afterwards that the screen, the stage and the sent lines are still
 * the same before it replaces the cart. The draft id from an applied reply goes into later
 * requests.
 */
#include "pos_v3/invoices/pos_return_pricing.h"

#include "configuration/service_configuration.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/database/repositories/pos_item_repository.h"
#include "pos_v3/invoices/pos_return_invoice_controller.h"

#include <QPointer>
#include <QScopeGuard>

#include <algorithm>

// Being a child of the screen keeps the m_screen reference valid for this object's life. The
// screen's app model and session must be set first, as both are read here.
POSReturnPricing::POSReturnPricing(POSReturnInvoiceController &screen)
    : QObject(&screen), m_screen(screen),
      m_transactionManager(std::make_unique<POSTransactionManager>(*screen.m_services.appModel, screen.m_session))
{
}

POSReturnPricing::~POSReturnPricing()
{
    ServiceConfiguration::eventBus().cancel(m_validateSubscription);
}

void POSReturnPricing::listen()
{
    EventBus &bus = ServiceConfiguration::eventBus();
    // Dropping the former subscription first keeps a second call from handling one event twice.
    bus.cancel(m_validateSubscription);
    m_validateSubscription = bus.listen<ValidateReturnInvoiceTransaction>(
        [guard = QPointer<POSReturnPricing>(this)](const ValidateReturnInvoiceTransaction &) {
            if (guard)
                guard->onValidateReturnInvoiceTransaction();
        });
}

void POSReturnPricing::onValidateReturnInvoiceTransaction()
{
    const auto loaded = m_screen.stateAs<POSReturnInvoiceLoadedState>();
    if (!loaded)
        return;
    m_screen.setValidated(false);
    // The server's totals belonged to the cart before the change, so they go even when no new
    // check follows.
    loaded->cart().setServerTotals({});
    if (loaded->profileData().validateOnChange)
        m_screen.startValidate();
}

// A missing customer or currency id is sent as an empty string. The check passes isSubmit as false
// and no local id; the draft id is the one kept from the last applied reply.
ValidateTransactionInputModel POSReturnPricing::draftRequest(const POSReturnInvoiceLoadedState &state, bool isSubmit,
                                                            std::optional<QString> localId) const
{
    const POSTransactionManager::DraftSale draft{state.profileData().currency.id.value_or(QString()),
                                                 state.invoice().customer ? state.invoice().customer->id.value_or(QString()) : QString(),
                                                 m_draftInvoiceId,
                                                 true,
                                                 isSubmit,
                                                 m_screen.m_session->openShift().openShiftId,
                                                 state.paymentLines()->lines()};
    POSTransactionManager::DraftOptions options;
    options.invoiceId = m_screen.m_invoiceId;
    options.localId = std::move(localId);
    return POSTransactionManager::buildDraftRequest(draft, state.cart(), options);
}

QCoro::Task<> POSReturnPricing::validate()
{
    const auto loaded = m_screen.stateAs<POSReturnInvoiceLoadedState>();
    // Created and submitted stages derive from the loaded one and pass the first test too; the
    // second keeps a stored return from being priced again. The last lets one check run at a time
    // per stage.
    if (!loaded || m_screen.stateAs<POSReturnInvoiceCreatedState>() || loaded->isValidating())
        co_return;
    loaded->setValidating(true);
    // Clears the flag on whichever exit is taken, and holds the stage alive until then.
    const auto clear = qScopeGuard([loaded] { loaded->setValidating(false); });
    if (loaded->cart().lines().isEmpty())
        co_return;
    const QPointer<POSReturnPricing> self(this);
    // Keeps the line objects in the order sent: applyDraft compares them by pointer with the cart,
    // and invoiceLineOf looks them up by position.
    const QList<CartLinePtr> sentLines = loaded->cart().lines();
    auto request = m_screen.m_services.policy.call(m_transactionManager->sendDraftRequest(draftRequest(*loaded, false, std::nullopt)));
    const std::optional<ApiResult<POSDraftInvoiceOutputModel>> reply = co_await std::move(request);
    // The self test must come first, since m_screen may be gone after the wait. A reply for a
    // stage that has been replaced is dropped silently.
    if (!self || !reply || m_screen.m_state != loaded)
        co_return;
    if (!reply->isSuccess || !reply->data) {
        const std::optional<QString> message = reply->error ? reply->error->message : std::nullopt;
        m_screen.showError(message && !message->isEmpty() ? *message : POSTexts::text(QStringLiteral("error")));
        co_return;
    }
    auto applying = applyDraft(loaded, sentLines, *reply->data);
    co_await std::move(applying);
}

QCoro::Task<> POSReturnPricing::applyDraft(std::shared_ptr<POSReturnInvoiceLoadedState> state, QList<CartLinePtr> sentLines,
                                          POSDraftInvoiceOutputModel reply)
{
    const QPointer<POSReturnPricing> self(this);
    const POSDraftInvoiceOutputModel draft = reply.asReturn();
    // Set before the waits below, not after them: a change event arriving meanwhile clears the
    // mark, and nothing further down sets it again.
    m_screen.setValidated(true);
    state->cart().setDiscountPercent(draft.additionalDiscountPercent);
    const POSProfileData &profile = state->profileData();
    POSDatabaseController store = m_screen.m_session->dbController();
    auto items = co_await store.getPOSItemRepository();
    if (!self)
        co_return;
    // Gathered apart from the cart, so an item missing halfway through leaves the cart's lines as
    // they were.
    QList<CartLinePtr> lines;
    for (int i = 0; i < draft.items.size(); ++i) {
        const POSItemCartOutputModel &replyLine = draft.items.at(i);
        const std::optional<POSItem> item = co_await items->tryGetById(replyLine.id);
        if (!self)
            co_return;
        if (!item) {
            m_screen.setValidated(false);
            m_screen.showError(POSTexts::text(QStringLiteral("item_not_found_format"), {replyLine.id}));
            co_return;
        }
        const int invoiceLine = invoiceLineOf(*state, sentLines, i, replyLine);
        // A matched line keeps the taxes it was invoiced with; one without a match takes the
        // profile's sales taxes, worked out with the item's own.
        QList<CartLineTax> taxes;
        if (invoiceLine >= 0) {
            taxes = state->invoiceLines().at(invoiceLine)->lineTaxes;
        } else {
            for (const SalesTax &tax : profile.salesTaxes)
                taxes << CartLineTax::fromSalesTax(tax, item->taxes);
        }
        CartLine::Options options;
        // The item's units: the stored return counts the stock it puts back in the item's own unit.
        options.uoms = item->uoms;
        // The invoice index becomes the new line's number, which lets the next check find the same
        // invoice line again.
        CartLinePtr line =
            POSTransactionManager::pricedLine(replyLine, *item, std::move(taxes), profile.currency, invoiceLine, std::move(options));
        line->returnedBefore = invoiceLine >= 0 ? state->invoiceLines().at(invoiceLine)->returnedBefore : 0;
        lines << line;
    }
    POSCart &cart = state->cart();
    // A line changed while the service was asked: this reply is about another return cart.
    if (m_screen.m_state != state || cart.lines() != sentLines) {
        m_screen.setValidated(false);
        co_return;
    }
    POSTransactionManager::applyPricedCart(cart, lines, draft);
    // Stored after the stale-reply test, so a discarded reply does not change the draft id.
    m_draftInvoiceId = draft.invoiceId;
    emit m_screen.linesChanged();
}

// The invoice line a reply line returns: the service answers the lines in the order they were
// sent, so the line sent at its position tells; a line the service added is matched by its item
// and batch. -1 when the invoice has no such line.
int POSReturnPricing::invoiceLineOf(const POSReturnInvoiceLoadedState &state, const QList<CartLinePtr> &sentLines, int position,
                                    const POSItemCartOutputModel &replyLine)
{
    const QList<CartLinePtr> &invoiced = state.invoiceLines();
    // A reply line without a batch matches on the item alone.
    const auto sameItem = [&replyLine](const CartLinePtr &line) {
        return line->id == replyLine.id && (!replyLine.batchNumber || line->batchNumber == replyLine.batchNumber);
    };
    if (position < sentLines.size() && sameItem(sentLines.at(position))) {
        const int number = sentLines.at(position)->lineNumber;
        if (number >= 0 && number < invoiced.size())
            return number;
    }
    const auto found = std::ranges::find_if(invoiced, sameItem);
    return found == invoiced.end() ? -1 : int(found - invoiced.begin());
}

