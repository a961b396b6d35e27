#include "pos_v3/controllers/pos_draft_pricing.h"

#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/controllers/pos_transactions_controller.h"
#include "pos_v3/models/as_fixed_str.h"

#include <QPointer>

#include <algorithm>

POSDraftPricing::POSDraftPricing(POSTransactionsController &sales) : m_sales(sales)
{
    connect(&m_sales.cartController(), &POSCartController::selectedLineChanged, this, &POSDraftPricing::onSelectedLineChanged);
    // The cart never shows as validated between a change and the validation it asks for.
    connect(&m_sales.cartController(), &POSCartController::cartEdited, this, &POSDraftPricing::dropValidation);
    m_validateSubscription = ServiceConfiguration::eventBus().listen<ValidateTransaction>(
        [guard = QPointer<POSDraftPricing>(this)](const ValidateTransaction &) {
            if (guard)
                guard->onValidateTransaction();
        });
}

POSDraftPricing::~POSDraftPricing()
{
    ServiceConfiguration::eventBus().cancel(m_validateSubscription);
}

void POSDraftPricing::onSelectedLineChanged()
{
    POSCartController &cart = m_sales.cartController();
    if (!cart.selectedLine()) {
        if (std::exchange(m_revalidateAfterEditor, false)) {
            auto validation = validate();
            QCoro::connect(std::move(validation), this, [] {});
        }
        return;
    }
    m_sales.itemController().setSelectedItem(std::nullopt);
    cart.clearReplacementLine();
}

double POSDraftPricing::getMaxDiscount() const
{
    const POSCustomerTransaction &sale = m_sales.currentTransaction();
    // A percentage of 0 or less sets no maximum of its own.
    const double percent = std::max(sale.maxGrandTotalDiscountPercentage, 0.0);
    const double a = m_sales.posCart().total() * percent / 100;
    const double b = sale.maxGrandTotalDiscountAmount;
    const double cap = (a != 0 && b != 0) ? std::min(a, b) : std::max(a, b);
    return round2(cap);
}

bool POSDraftPricing::validateConnection(const POSMasterDataLoadedState &state)
{
    if (m_sales.isOnline() || !state.profileData().forceOnlineMode)
        return true;
    m_sales.policy().showNoInternetConnectionPopup();
    return false;
}

bool POSDraftPricing::validateCustomer()
{
    if (m_sales.currentTransaction().hasCustomer())
        return true;
    m_sales.showError(POSTexts::text(QStringLiteral("select_customer_first")));
    return false;
}

void POSDraftPricing::dropValidation()
{
    // A recorded sale keeps the service's answer it was recorded with.
    if (m_sales.currentTransaction().isRecorded())
        return;
    m_sales.setValidated(false);
    m_sales.posCart().setServerTotals({});
    ++m_validationSequence;
}

void POSDraftPricing::onValidateTransaction()
{
    if (m_sales.currentTransaction().isRecorded())
        return;
    dropValidation();
    // A till known to be offline keeps its own arithmetic: the service cannot be asked, and a
    // pop-up after each change would stand between the cashier and the next scan.
    const POSProfileData &profile = m_sales.session()->profileData();
    if (profile.validateOnChange && (m_sales.isOnline() || profile.forceOnlineMode)) {
        auto validation = validate();
        QCoro::connect(std::move(validation), this, [] {});
    }
}

QCoro::Task<> POSDraftPricing::validate()
{
    const auto loaded = m_sales.currentTransaction().stateAs<POSMasterDataLoadedState>();
    if (!loaded || m_sales.currentTransaction().isRecorded())
        co_return;
    loaded->setValidating(true);
    const POSCustomerTransactionPtr sale = m_sales.session()->currentTransaction();
    if (!validateConnection(*loaded) || !validateCustomer() || sale->cart()->lines().isEmpty()) {
        loaded->setValidating(false);
        co_return;
    }
    // The service would refuse the line, or answer it confirmed without the batch or serial it lacks.
    if (POSCartController::lineMissingBatchOrSerial(sale->cart()->lines())) {
        loaded->setValidating(false);
        m_sales.m_logger.info(QStringLiteral("The cart is validated once every tracked line has its batch or serial"));
        co_return;
    }
    const quint64 sequence = ++m_validationSequence;
    // A line awaiting its batch or serial joins the cart without a cart-changed event, and a scan
    // adds to its item's line in place before its own cart-changed event is heard.
    const QList<CartLinePtr> sentLines = sale->cart()->lines();
    ValidateTransactionInputModel asked = draftRequest(*sale, *loaded, false, std::nullopt);
    const QList<POSItemCartInputModel> sentItems = asked.items;
    const QPointer<POSDraftPricing> self(this);
    auto request = m_sales.m_transactionManager->sendDraftRequest(std::move(asked));
    auto guarded = m_sales.policy().call(std::move(request));
    const std::optional<ApiResult<POSDraftInvoiceOutputModel>> reply = co_await std::move(guarded);
    loaded->setValidating(false);
    if (!reply || !self)
        co_return;
    // Checked after every wait: a reply never reaches another sale, a recorded one, or a cart
    // changed since it was asked.
    const POSSessionPtr session = m_sales.session();
    const StillCurrent isCurrent = [self, sequence, session, sale, sentLines, sentItems] {
        return self && sequence == self->m_validationSequence && session->currentTransaction() == sale && !sale->isRecorded()
               && sale->cart()->lines() == sentLines && POSTransactionManager::draftItems(*sale->cart()) == sentItems;
    };
    if (!isCurrent()) {
        m_sales.m_logger.info(QStringLiteral("A validation reply for an older cart was dropped"));
        co_return;
    }
    // Rebuilt lines would leave the editor writing to a line no longer in the cart: it is asked
    // again once the editor closes.
    if (m_sales.cartController().selectedLine()) {
        m_revalidateAfterEditor = true;
        co_return;
    }
    if (!reply->isSuccess) {
        const QString message = reply->error && reply->error->message ? *reply->error->message : POSTexts::text(QStringLiteral("error"));
        auto dialog = m_sales.presenter()->showErrorDialog(message, QString());
        co_await std::move(dialog);
        if (self)
            emit m_sales.screenFocusRequested();
        co_return;
    }
    if (reply->data) {
        auto applying = applyDraft(m_sales.isReturns() ? reply->data->asReturn() : *reply->data, isCurrent);
        co_await std::move(applying);
    }
}

ValidateTransactionInputModel POSDraftPricing::draftRequest(const POSCustomerTransaction &sale, const POSMasterDataLoadedState &state,
                                                            bool isSubmit, std::optional<QString> localId) const
{
    const POSSessionPtr &session = m_sales.session();
    const POSTransactionManager::DraftSale draft{session->profileData().currency.id.value_or(QString()),
                                                 sale.customer()->id.value_or(QString()),
                                                 sale.invoiceId,
                                                 m_sales.isReturns(),
                                                 isSubmit,
                                                 session->openShift().openShiftId,
                                                 state.paymentLines()->lines()};
    POSTransactionManager::DraftOptions options;
    options.bypassGrandTotalDiscountValidations = sale.bypassGrandTotalDiscountValidations;
    options.localId = std::move(localId);
    return POSTransactionManager::buildDraftRequest(draft, *sale.cart(), options);
}

QCoro::Task<> POSDraftPricing::applyDraft(POSDraftInvoiceOutputModel draft, StillCurrent isCurrent)
{
    POSCustomerTransaction &sale = m_sales.currentTransaction();
    const double oldCap = getMaxDiscount();
    sale.maxGrandTotalDiscountPercentage = draft.maxGrandTotalDiscountPercent;
    sale.maxGrandTotalDiscountAmount = draft.maxGrandTotalDiscountAmount;
    if (getMaxDiscount() < oldCap) {
        sale.approvedDiscount = 0;
        sale.bypassGrandTotalDiscountValidations = false;
    }
    m_sales.posCart().setDiscountPercent(draft.additionalDiscountPercent);
    const std::optional<QList<CartLinePtr>> lines = co_await rebuildLines(draft, isCurrent);
    if (!lines || !isCurrent())
        co_return;
    POSTransactionManager::applyPricedCart(m_sales.posCart(), *lines, draft);
    sale.invoiceId = draft.invoiceId;
    // Only a reply that reached the cart validates it.
    m_sales.setValidated(true);
}

// The reply's lines by position; none, after the not-found message, when an item is not stored,
// and none without a word once the reply is stale.
QCoro::Task<std::optional<QList<CartLinePtr>>> POSDraftPricing::rebuildLines(const POSDraftInvoiceOutputModel &draft, StillCurrent isCurrent)
{
    const QList<CartLinePtr> oldLines = m_sales.posCart().lines();
    // A reload of the profile meanwhile replaces the session's copy.
    const std::shared_ptr<const POSProfileData> profile = m_sales.session()->sharedProfileData();
    QList<CartLinePtr> lines;
    for (int i = 0; i < draft.items.size(); ++i) {
        const POSItemCartOutputModel &p = draft.items.at(i);
        // An extra line of the service (an offer) has no cart line to take its units from.
        const CartLinePtr old = i < oldLines.size() ? oldLines.at(i) : nullptr;
        const std::optional<POSItem> item = co_await m_sales.itemController().getItemById(p.id);
        if (!isCurrent())
            co_return std::nullopt;
        if (!item) {
            m_sales.setValidated(false);
            m_sales.showError(POSTexts::text(QStringLiteral("item_not_found_format"), {p.id}));
            co_return std::nullopt;
        }
        QList<CartLineTax> taxes;
        for (const SalesTax &tax : profile->salesTaxes)
            taxes << CartLineTax::fromSalesTax(tax, item->taxes);
        POSItem source = *item;
        source.drugInfo.reset();
        CartLine::Options options;
        options.expiryDate = old ? old->expiryDate : std::nullopt;
        options.uoms = old ? old->uoms : item->uoms;
        CartLinePtr line = POSTransactionManager::pricedLine(p, std::move(source), std::move(taxes), profile->currency, i, std::move(options));
        if (old && old->id == p.id)
            line->addonLines = old->addonLines;
        // The line keeps the item's own unit and a price per that unit, so a line of a larger unit
        // still knows how many default units it holds when it is stored or edited again.
        line->priceListRate = p.priceListRate / line->unitFactor();
        if (old)
            line->lineUOMsWithQty = old->lineUOMsWithQty;
        lines << line;
    }
    co_return lines;
}
