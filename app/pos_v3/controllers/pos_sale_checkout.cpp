/*
 * Takes a sale or return from the editable cart through checkout, storing, submitting and
 * completion. createTransaction asks its questions, runs the checks, stores the record and puts
 * the sale in the created state; submitAndComplete then has m_life finish it, calling back through
 * the functions kind() supplies. The transaction's state decides which step may run, and
 * m_isSubmitting keeps two runs from overlapping. The sales controller owns the cart, state and
 * session used here. Since a wait can outlast this object, the steps that touch it afterwards
 * check a QPointer first.
 */
#include "pos_v3/controllers/pos_sale_checkout.h"

#include "app_model.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/controllers/pos_draft_pricing.h"
#include "pos_v3/controllers/pos_sale_questions.h"
#include "pos_v3/controllers/pos_transactions_controller.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/refund_methods.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>
#include <cmath>

// kind() reads m_sales, so m_sales has to be initialised before m_life. The record name is settled
// at this moment, whereas the callbacks look up the current sale each time they run.
POSSaleCheckout::POSSaleCheckout(POSTransactionsController &sales)
    : m_sales(sales),
      m_life(new POSRecordLife(kind(), sales.m_services, sales.m_logger, this))
{
}

POSSaleCheckout::~POSSaleCheckout() = default;

void POSSaleCheckout::startCheckout()
{
    const auto loaded = m_sales.currentTransaction().stateAs<POSMasterDataLoadedState>();
    // A sale that is already recorded must not return to an editable checkout, and an empty cart
    // has nothing to pay for.
    if (!loaded || m_sales.currentTransaction().isRecorded() || m_sales.posCart().lines().isEmpty())
        return;
    m_sales.setState(POSTransactionCheckoutState::copy(*loaded));
    m_sales.currentTransaction().setInCheckout(true);
    emit m_sales.amountFocusRequested();
}

void POSSaleCheckout::cancelCheckout()
{
    m_sales.currentTransaction().setInCheckout(false);
    const auto current = m_sales.state();
    // typeid matches the checkout state alone, not a class derived from it, so a sale that has
    // moved on to another state is left there.
    if (current && typeid(*current) == typeid(POSTransactionCheckoutState))
        m_sales.setState(POSMasterDataLoadedState::copy(static_cast<const POSMasterDataLoadedState &>(*current)));
}

// No value means the discount is accepted, a text is the refusal to show, and an empty string
// means the checkout went away during the wait, so the caller stops without a message.
QCoro::Task<std::optional<QString>> POSSaleCheckout::validateDiscount(const POSMasterDataLoadedState &state)
{
    const QPointer<POSSaleCheckout> self(this);
    POSCustomerTransaction &sale = m_sales.currentTransaction();
    const POSCart &cart = m_sales.posCart();
    AppModel &appModel = *m_sales.appModel();
    const double discount = cart.discountValue();
    const double cap = m_sales.getMaxDiscount();
    // A cap of 0 or less sets no limit. With a cap of 50 and nothing approved, a discount of 60
    // asks for a code, and approval stores 60. A later 55 then passes without asking, while 70
    // asks again and a refusal names 60 as the limit.
    if (cap > 0 && discount > cap) {
        if (discount <= round2(sale.approvedDiscount))
            co_return std::nullopt;
        const bool approved = co_await appModel.checkTOTPFeature(POSTransactionsController::discountFeature);
        if (!self)
            co_return QString();
        if (!approved) {
            const double limit = sale.approvedDiscount != 0 ? sale.approvedDiscount : cap;
            co_return POSTexts::text(QStringLiteral("exceeded_max_discount"),
                           {asFixed(limit) + QLatin1Char(' ') + state.profileData().currency.title.value_or(QString())});
        }
        sale.bypassGrandTotalDiscountValidations = true;
        sale.approvedDiscount = discount;
        co_return std::nullopt;
    }
    const QList<LocalizedObject> &restricted = state.profileData().itemGroupsRestrictedInReturn;
    if (m_sales.isReturns() && !restricted.isEmpty()) {
        const bool hasRestricted = std::ranges::any_of(cart.lines(), [&restricted](const CartLinePtr &line) {
            return std::ranges::any_of(restricted, [&line](const LocalizedObject &group) { return group.id == line->itemGroup.id; });
        });
        if (hasRestricted) {
            // This approval is not remembered on the sale, so another attempt with a restricted
            // item asks again.
            const bool approved = co_await appModel.checkTOTPFeature(POSTransactionsController::discountFeature);
            if (!self)
                co_return QString();
            if (!approved)
                co_return POSTexts::text(QStringLiteral("returning_item_is_restricted"));
        }
    }
    co_return std::nullopt;
}

// The checks run in order and the first failure ends them. validateDiscount comes last because it
// may wait for an approval code, so a sale that fails an earlier check does not ask for one.
QCoro::Task<bool> POSSaleCheckout::validateTransaction(std::shared_ptr<POSMasterDataLoadedState> state)
{
    POSDraftPricing &pricing = *m_sales.m_pricing;
    if (!pricing.validateConnection(*state) || !pricing.validateCustomer())
        co_return false;
    const POSCart &cart = m_sales.posCart();
    if (const std::optional<QString> incomplete = POSCartController::missingBatchOrSerial(cart.lines())) {
        m_sales.showError(*incomplete);
        co_return false;
    }
    const QList<LocalizedObject> &payments = state->paymentLines()->lines();
    const double paid = state->paymentLines()->totalAmount();
    // Lines are checked one by one because a sum can hide a negative: -20 and 50 add up to 30 but
    // are refused.
    const bool negativeLine = std::ranges::any_of(payments, [](const LocalizedObject &line) { return line.amount < 0; });
    if (negativeLine || paid < 0) {
        m_sales.showError(POSTexts::text(QStringLiteral("invalid_amount")), POSTexts::text(QStringLiteral("amount_below_zero")));
        co_return false;
    }
    // The total's absolute value is compared, so a total of -80 still allows payments up to 80.
    // The payments are rounded first, so a tiny floating-point excess does not refuse an exact
    // payment.
    if (const double total = std::abs(cart.grandTotal()); round2(paid) > total) {
        m_sales.showError(POSTexts::text(QStringLiteral("invalid_amount")),
                          POSTexts::text(QStringLiteral("amount_above_total"), {asFixed(paid), asFixed(total)}));
        co_return false;
    }
    if (const std::optional<QString> method =
            m_sales.isReturns() ? RefundMethods::notAllowed(payments, state->profileData().paymentMethods) : std::nullopt) {
        m_sales.showError(POSTexts::text(QStringLiteral("payment_method_not_allowed_in_returns"), {*method}));
        co_return false;
    }
    if (m_sales.isSales()) {
        // A negative remainder is what is still owed. At -30 the sale is refused without partial
        // payment; with it, an available credit of 50 lets the sale through and a credit of 20
        // does not.
        const double remaining = m_sales.currentTransaction().remainingAmount();
        if (!state->profileData().allowPartialPayment && remaining < 0) {
            m_sales.showError(POSTexts::text(QStringLiteral("short_paid_amount")));
            co_return false;
        }
        if (state->profileData().allowPartialPayment && remaining < 0
            && std::abs(remaining) > state->values().customerBalance().availableCredit) {
            m_sales.showError(POSTexts::text(QStringLiteral("exceeded_credit_limit")));
            co_return false;
        }
    }
    if (const std::optional<QString> refused = co_await validateDiscount(*state)) {
        if (!refused->isEmpty())
            m_sales.showError(*refused);
        co_return false;
    }
    co_return true;
}

// Runs after validateTransaction has passed, and relies on that: the customer is dereferenced
// without a check. The sale is read as it stands when the device id arrives, not as it was when
// the button was pressed.
POSTransaction POSSaleCheckout::buildTransaction(const POSMasterDataLoadedState &state, const QString &deviceId, double balanceBefore)
{
    const POSCustomerTransaction &sale = m_sales.currentTransaction();
    const POSCart &cart = m_sales.posCart();
    const POSProfileData &profile = state.profileData();
    const double paid = state.paymentLines()->totalAmount();
    POSTransaction record;
    record.serverTransactionId = sale.invoiceId;
    record.transactionType = m_sales.transactionType();
    record.shiftId = m_sales.session()->openShift().openShiftId;
    record.userId = m_sales.appModel()->userId();
    record.customer = LocalizedObject(sale.customer()->id, sale.customer()->title);
    record.deviceId = deviceId;
    record.deviceName = profile.deviceName;
    record.timestamp = QDateTime::currentDateTime();
    record.currency = profile.currency;
    record.grandTotal = cart.grandTotal();
    // Paying 70 on a total of 100 records -30, so a part payment shows as negative change. Going
    // through fixed text drops the floating-point tail of the subtraction.
    record.changeAmount = asFixed(paid - cart.grandTotal()).toDouble();
    for (const LocalizedObject &line : state.paymentLines()->lines())
        record.payments << POSPayment{line, line.amount};
    for (const CartLinePtr &line : cart.lines())
        record.items << POSTransactionItem::fromTableItem(*line);
    record.forceOnline = profile.forceOnlineMode;
    record.notes = m_sales.notes;
    record.needsReview = m_sales.needsReview();
    record.balanceBefore = balanceBefore;
    record.grandTotalDiscountPercentage = cart.discountPercent();
    record.grandTotalDiscountValue = cart.discountValue();
    // The sale's own approval: the profile only allows a supervisor to give one.
    record.bypassGrandTotalDiscountValidations = sale.bypassGrandTotalDiscountValidations;
    return record;
}

QCoro::Task<> POSSaleCheckout::createTransaction()
{
    const auto loaded = m_sales.currentTransaction().stateAs<POSMasterDataLoadedState>();
    // The sale must be loaded, not yet created, and not already being worked on; otherwise the
    // press is ignored.
    if (!loaded || m_sales.currentTransaction().stateAs<POSTransactionCreatedState>() || m_isSubmitting)
        co_return;
    const QPointer<POSSaleCheckout> self(this);
    // A second press while the checks wait (a supervisor code, the device id) must not store the sale twice.
    setSubmitting(true);
    bool created = false;
    try {
        auto asking = m_sales.m_questions->mayRecordSameCartAgain();
        // self is tested after the answer arrives, since the screen may close while the question
        // is open; nothing is stored in that case.
        if (co_await std::move(asking) && self) {
            auto storing = storeTransaction(loaded);
            created = co_await std::move(storing);
        }
    } catch (...) {
        // Without this a failed attempt would leave the flag set and block every later one.
        if (self)
            setSubmitting(false);
        throw;
    }
    if (!self)
        co_return;
    // The flag must be cleared before submitAndComplete, which returns at once while it is set and
    // sets it again for its own run.
    setSubmitting(false);
    if (!created)
        co_return;
    auto submission = submitAndComplete();
    co_await std::move(submission);
}

QCoro::Task<bool> POSSaleCheckout::storeTransaction(std::shared_ptr<POSMasterDataLoadedState> loaded)
{
    const QPointer<POSSaleCheckout> self(this);
    auto checks = validateTransaction(loaded);
    const bool valid = co_await std::move(checks);
    if (!valid || !self)
        co_return false;
    // The balance is taken before the record is stored; offline it is recorded as 0.
    const double balanceBefore = m_sales.isOnline() ? loaded->values().customerBalance().balance : 0;
    // loaded is captured by value so the state the checks accepted stays alive until the device id
    // is known and the record is built from that same state.
    const auto build = [this, loaded, balanceBefore](const QString &deviceId) { return buildTransaction(*loaded, deviceId, balanceBefore); };
    auto storing = m_life->store(loaded, build, [] { return true; });
    std::optional<POSRecordLife::Stored> stored = co_await std::move(storing);
    // Without a stored record the sale keeps its present state, so the cart can be tried again.
    if (!stored || !self)
        co_return false;
    POSCustomerTransaction &sale = m_sales.currentTransaction();
    const auto created = POSTransactionCreatedState::fromState(*loaded, stored->record);
    // The request, receipt and customer are fixed here, before the state is shown, so sending and
    // printing later do not depend on what the cart holds by then. The claim moves along with them
    // and stays with the created state.
    created->recorded = {m_sales.m_pricing->draftRequest(sale, *loaded, true, stored->record.posTransactionId),
                         ReceiptCart::fromCart(m_sales.posCart()), sale.customer()};
    created->claim = std::move(stored->claim);
    m_sales.setState(created);
    sale.setSendNotice({});
    co_return true;
}

// True means the sale may go on to completion, which offline includes a record that has not
// reached the service yet. False leaves it in the created state.
QCoro::Task<bool> POSSaleCheckout::submitTransaction()
{
    const auto created = m_sales.currentTransaction().stateAs<POSTransactionCreatedState>();
    if (!created)
        co_return false;
    const POSTransaction &record = created->transaction;
    if (!m_sales.isOnline()) {
        // Under forced online mode the sale is not done until the service has it.
        if (record.forceOnline) {
            m_sales.policy().showNoInternetConnectionPopup();
            co_return false;
        }
        if (m_sales.m_syncController)
            startDetached(m_sales.m_syncController->refresh(), m_sales.m_logger);
        // The claim is given up only on this offline path; the forced online case above returns
        // with it still held.
        created->claim.reset();
        co_return true;
    }
    // The request recorded with the sale: the screen may show something else by now.
    ValidateTransactionInputModel request =
        created->recorded.submission ? *created->recorded.submission
                                     : m_sales.m_pricing->draftRequest(m_sales.currentTransaction(), *created, true, record.posTransactionId);
    auto sending = m_life->send(created, std::move(request), false);
    co_return co_await std::move(sending);
}

void POSSaleCheckout::setSubmitting(bool submitting)
{
    if (m_isSubmitting == submitting)
        return;
    m_isSubmitting = submitting;
    emit m_sales.isSubmittingChanged();
}

QCoro::Task<> POSSaleCheckout::submitAndComplete()
{
    const POSCustomerTransaction &sale = m_sales.currentTransaction();
    // Only a sale that is created and not yet submitted goes on, so calling this again after
    // completion does nothing.
    if (!sale.stateAs<POSTransactionCreatedState>() || sale.stateAs<POSTransactionSubmittedState>() || m_isSubmitting)
        co_return;
    const QPointer<POSSaleCheckout> self(this);
    setSubmitting(true);
    try {
        auto completing = m_life->complete();
        co_await std::move(completing);
    } catch (...) {
        // The exception still reaches the caller, but the flag belongs to this object and may be
        // reset only while it exists.
        if (self)
            setSubmitting(false);
        throw;
    }
    if (self)
        setSubmitting(false);
}

QCoro::Task<> POSSaleCheckout::printReceipt()
{
    return m_life->print();
}

// ---- What a sale does its own way in its life --------------------------------------------------

POSRecordLife::Kind POSSaleCheckout::kind()
{
    // The callbacks capture the controller this reference names, not a local, so they remain
    // usable after kind() returns for as long as the controller lives.
    POSTransactionsController &sales = m_sales;
    return {
        .recordName = sales.isReturns() ? QStringLiteral("this_return") : QStringLiteral("this_sale"),
        .refusedKey = QStringLiteral("sale_refused"),
        .answerLostKey = QStringLiteral("sale_answer_lost"),
        .notStoredLog = QStringLiteral("The sale could not be stored: "),
        .created = [&sales] { return sales.currentTransaction().stateAs<POSTransactionCreatedState>(); },
        .submitted = [&sales] { return sales.currentTransaction().stateAs<POSTransactionSubmittedState>(); },
        .submit = [this] { return submitTransaction(); },
        .finish = [this] { return finish(); },
        // Nothing was sold: the cart is editable again in checkout.
        .reopen =
            [&sales](const std::shared_ptr<POSTransactionsInitialState> &created) {
                // The cast relies on the created state being built on the loaded state, whose cart
                // and payment data the new checkout state takes over.
                sales.setState(POSTransactionCheckoutState::copy(static_cast<const POSMasterDataLoadedState &>(*created)));
                sales.currentTransaction().setInCheckout(true);
            },
        .setSendNotice = [&sales](const QString &notice) { sales.currentTransaction().setSendNotice(notice); },
        // The sale as recorded, whatever the screen shows by now.
        .receipt =
            [&sales](const POSTransactionsInitialState &submitted) {
                const auto &sold = static_cast<const POSTransactionSubmittedState &>(submitted);
                // The customer recorded with the sale comes first; the current one stands in only
                // when none was recorded.
                const POSCustomerPtr customer = sold.recorded.customer ? sold.recorded.customer : sales.currentTransaction().customer();
                return POSRecordLife::Receipt{sold.recorded.receipt, customer, sales.session()->profileData().receiptPrintFormat};
            },
        .refuseReprint = [&sales] { sales.showError(POSTexts::text(QStringLiteral("already_printed"))); },
    };
}

// The customer's balance after the sale, online from the service, then the sale shown submitted.
QCoro::Task<bool> POSSaleCheckout::finish()
{
    const auto created = m_sales.currentTransaction().stateAs<POSTransactionCreatedState>();
    // A sale already submitted is turned away, so its balance is not fetched and its state not
    // replaced a second time.
    if (!created || m_sales.currentTransaction().stateAs<POSTransactionSubmittedState>())
        co_return false;
    const QPointer<POSSaleCheckout> self(this);
    POSCustomerController &customers = m_sales.customerController();
    if (m_sales.isOnline()) {
        // The customer pointer and the created state are held locally, so both outlive the wait
        // even if the screen moves to another sale.
        const POSCustomerPtr customer = m_sales.currentTransaction().customer();
        const double balanceAfter =
            co_await customers.getCustomerBalance(customer->id.value_or(QString()), m_sales.session()->sessionProfileId());
        if (!self)
            co_return false;
        // The new balance goes into both the record and the screen's values before the submitted
        // state is made from them. Offline this block is skipped and both keep what they had.
        created->transaction.balanceAfter = balanceAfter;
        POSCustomerBalance balance = created->values().customerBalance();
        balance.balance = balanceAfter;
        created->values().setCustomerBalance(balance);
    }
    m_sales.setState(POSTransactionSubmittedState::fromState(*created));
    co_await customers.updateCustomerBalanceAfterTransaction();
    // The sale is already shown as submitted here; false only tells the caller that the checkout
    // is gone and must not be used further.
    co_return !self.isNull();
}
