/*
 * Takes a return from the loaded cart to a stored, submitted and printed record. The screen's
 * state object is what the steps share: createTransaction starts from the loaded state, stores a
 * record built from it and sets the created state, which submitTransaction reads back to send. The
 * record life does the storing, sending and printing, and reaches the return through the callbacks
 * handed to it at construction. Waits may outlast the screen or its state, so createTransaction
 * looks at both again after the approval before it goes on.
 */
#include "pos_v3/invoices/pos_return_recording.h"

#include "app_model.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/invoices/pos_return_invoice_controller.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/pos_transaction_type.h"
#include "pos_v3/models/refund_methods.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>

POSReturnRecording::POSReturnRecording(POSReturnInvoiceController &screen)
    : QObject(&screen), m_screen(screen),
      m_life(new POSRecordLife(kind(), screen.m_services, screen.m_logger, this))
{
}

// ---- What a return does its own way in its life ------------------------------------------------

POSRecordLife::Kind POSReturnRecording::kind()
{
    // The callbacks hold a plain pointer to this object and look up the screen's state when they
    // are called, not when they are made, so each works on the state of that moment.
    return {
        .recordName = QStringLiteral("this_return"),
        .refusedKey = QStringLiteral("return_refused"),
        .answerLostKey = QStringLiteral("return_answer_lost"),
        .notStoredLog = QStringLiteral("The return could not be stored: "),
        .created = [this] { return m_screen.stateAs<POSReturnInvoiceCreatedState>(); },
        .submitted = [this] { return m_screen.stateAs<POSReturnInvoiceSubmittedState>(); },
        .submit = [this] { return submitTransaction(); },
        .finish = [this]() -> QCoro::Task<bool> {
            // The second test keeps a repeated finish from building the submitted state again over
            // one that is already there.
            const auto created = m_screen.stateAs<POSReturnInvoiceCreatedState>();
            if (created && !m_screen.stateAs<POSReturnInvoiceSubmittedState>())
                m_screen.setState(std::make_shared<POSReturnInvoiceSubmittedState>(*created));
            co_return true;
        },
        // A return the service refused is no refund: the cart is editable again.
        .reopen =
            [this](const std::shared_ptr<POSTransactionsInitialState> &created) {
                // Cleared before the state changes, so nothing that reacts to the new state finds
                // the cart still marked as validated.
                m_screen.setValidated(false);
                // Only the loaded part of the created state is copied, so the record and its claim
                // stay behind. The cast is unchecked: what is passed in must be a return's state.
                m_screen.setState(std::make_shared<POSReturnInvoiceLoadedState>(static_cast<const POSReturnInvoiceLoadedState &>(*created)));
            },
        .setSendNotice = [this](const QString &notice) { m_screen.setSendNotice(notice); },
        .receipt =
            [](const POSTransactionsInitialState &submitted) {
                // Also an unchecked cast, which holds as long as the life passes on a state it got
                // from the submitted callback above.
                const auto &returned = static_cast<const POSReturnInvoiceSubmittedState &>(submitted);
                return POSRecordLife::Receipt{ReceiptCart::fromCart(returned.cart()), returned.invoice().customer,
                                              returned.profileData().receiptPrintFormat};
            },
        .refuseReprint = [this] { m_screen.showToast(POSTexts::text(QStringLiteral("already_printed"))); },
    };
}

// ---- Checks, create, submit, print ---------------------------------------------------------------

bool POSReturnRecording::validateTransaction(const POSReturnInvoiceLoadedState &state) const
{
    // The checks stop at the first one that fails, and each tells the user its own reason, so a
    // false result needs no further message from the caller.
    if (!m_screen.isOnline()) {
        m_screen.m_services.policy.showNoInternetConnectionPopup();
        return false;
    }
    // Which unit came back is not known, and none of the item's serials can be put back for sale:
    // such a line is returned by items, where its serial is chosen.
    const QList<CartLinePtr> &lines = state.cart().lines();
    // A missing serial and an empty one count alike.
    const auto unknownSerial = std::ranges::find_if(lines, [](const CartLinePtr &line) {
        return line->isSerialRequired && line->serialNumber.value_or(QString()).isEmpty();
    });
    if (unknownSerial != lines.end()) {
        m_screen.showError(POSTexts::text(QStringLiteral("invoice_line_without_serial"),
                                {QString::number(unknownSerial - lines.begin() + 1), (*unknownSerial)->title.value_or(QString())}));
        return false;
    }
    const QList<LocalizedObject> &payments = state.paymentLines()->lines();
    // Each line is tested by itself because a sum can hide a negative one: 120 and -20 make 100,
    // which would pass a limit of 100.
    if (std::ranges::any_of(payments, [](const LocalizedObject &line) { return line.amount < 0; })) {
        m_screen.showToast(POSTexts::text(QStringLiteral("invalid_amount")));
        return false;
    }
    const double refund = state.paymentLines()->totalAmount();
    const double limit = round2(state.outstandingAmount());
    // A refund equal to the limit passes. The test for a refund above zero matters when the limit
    // is negative: with a limit of -5, a refund of 0 is above it but still goes through, as no
    // money is handed out.
    if (refund < 0 || (refund > limit && refund > 0)) {
        m_screen.showToast(POSTexts::text(QStringLiteral("invalid_amount")));
        return false;
    }
    if (const std::optional<QString> method = RefundMethods::notAllowed(payments, state.profileData().paymentMethods)) {
        m_screen.showToast(POSTexts::text(QStringLiteral("payment_method_not_allowed_in_returns"), {*method}));
        return false;
    }
    return true;
}

QCoro::Task<bool> POSReturnRecording::passesRestrictedGroups(const POSReturnInvoiceLoadedState &state)
{
    // Groups are matched by id. One restricted line is enough to ask for approval for the whole
    // return, and a cart without any goes on without asking.
    const QList<LocalizedObject> &restricted = state.profileData().itemGroupsRestrictedInReturn;
    const bool hasRestricted = std::ranges::any_of(state.cart().lines(), [&restricted](const CartLinePtr &line) {
        return std::ranges::any_of(restricted, [&line](const LocalizedObject &group) { return group.id == line->itemGroup.id; });
    });
    if (!hasRestricted)
        co_return true;
    // The object may be destroyed while the approval is awaited, so the screen is touched
    // afterwards only if this pointer still holds. An approval that comes too late counts as a
    // refusal.
    const QPointer<POSReturnRecording> self(this);
    const bool granted = co_await m_screen.m_services.appModel->checkTOTPFeature(POSReturnInvoiceController::restrictedReturnFeature);
    if (!granted && self)
        m_screen.showToast(POSTexts::text(QStringLiteral("Returning item is restricted")));
    co_return granted && self;
}

POSTransaction POSReturnRecording::buildTransaction(const POSReturnInvoiceLoadedState &state, const QString &deviceId) const
{
    // Cart, payments, customer and profile come from the state passed in, while the shift, the
    // user and the returned invoice's id are read from the screen at the time of the call.
    const POSProfileData &profile = state.profileData();
    const POSCustomerPtr &customer = state.invoice().customer;
    const double refund = state.paymentLines()->totalAmount();
    POSTransaction record;
    record.transactionType = POSTransactionType::returns;
    record.shiftId = m_screen.m_session->openShift().openShiftId;
    record.userId = m_screen.m_services.appModel->userId();
    // A return without a customer gets an empty object here.
    record.customer = customer ? LocalizedObject(customer->id, customer->title) : LocalizedObject();
    record.deviceId = deviceId;
    record.deviceName = profile.deviceName;
    record.timestamp = QDateTime::currentDateTime();
    record.currency = profile.currency;
    record.grandTotal = state.cart().grandTotal();
    // Refund minus cart total, so it is negative when less is paid out than the cart is worth: 80
    // refunded on a total of 100 gives -20.
    record.changeAmount = asFixed(refund - state.cart().grandTotal()).toDouble();
    for (const LocalizedObject &line : state.paymentLines()->lines())
        record.payments << POSPayment{line, line.amount};
    for (const CartLinePtr &line : state.cart().lines())
        record.items << POSTransactionItem::fromTableItem(*line);
    record.forceOnline = true;
    record.returnedInvoiceId = m_screen.m_invoiceId;
    record.balanceBefore = 0;
    record.balanceAfter = 0;
    // The invoice's discount on the lines returned, as the request carries it.
    record.grandTotalDiscountPercentage = state.cart().discountPercent();
    record.grandTotalDiscountValue = round2(state.cart().discountValue());
    return record;
}

QCoro::Task<> POSReturnRecording::createTransaction()
{
    // A created state also counts as a loaded one, so it has to be ruled out separately, or a
    // second call would store the same return twice.
    const auto loaded = m_screen.stateAs<POSReturnInvoiceLoadedState>();
    if (!loaded || m_screen.stateAs<POSReturnInvoiceCreatedState>() || loaded->isLoading() || !m_screen.m_services.sender)
        co_return;
    const QPointer<POSReturnRecording> self(this);
    const bool allowed = co_await passesRestrictedGroups(*loaded);
    // The order matters: the object must be known to exist before the screen is read. Comparing
    // the state pointers drops the return if the screen was given another state during the
    // approval, and the checks come last so that they hold right before storing.
    if (!allowed || !self || m_screen.m_state != loaded || !validateTransaction(*loaded))
        co_return;
    m_screen.setSendNotice({});
    const auto build = [this, loaded](const QString &deviceId) { return buildTransaction(*loaded, deviceId); };
    // The last argument lets the life ask whether the return is still wanted. It goes through the
    // guarded pointer, so it can be asked even after this object is gone, and answers no then.
    auto storing = m_life->store(loaded, build, [self, loaded] { return self && self->m_screen.m_state == loaded; });
    std::optional<POSRecordLife::Stored> stored = co_await std::move(storing);
    if (!stored || !self)
        co_return;
    auto created = std::make_shared<POSReturnInvoiceCreatedState>(*loaded, std::move(stored->record));
    // The claim is moved in before the state is set, so whoever sees the created state finds it
    // complete.
    created->claim = std::move(stored->claim);
    // Must come before the submit, which takes the return from the screen's state and sends
    // nothing without a created one.
    m_screen.setState(created);
    auto completing = submitAndComplete();
    co_await std::move(completing);
}

QCoro::Task<bool> POSReturnRecording::submitTransaction()
{
    const auto created = m_screen.stateAs<POSReturnInvoiceCreatedState>();
    // Once submitted, or while a submit is on its way, nothing is sent again.
    if (!created || m_screen.stateAs<POSReturnInvoiceSubmittedState>() || created->isLoading() || !m_screen.m_services.sender)
        co_return false;
    const QString localId = created->transaction.posTransactionId.value_or(QString());
    // Built before anything is awaited, from the return as it was created. The service holds a
    // return once per local id: a lost answer stays said, and Submit resends it.
    auto sending = m_life->send(created, m_screen.m_pricing->draftRequest(*created, true, localId), true);
    co_return co_await std::move(sending);
}

QCoro::Task<> POSReturnRecording::submitAndComplete()
{
    return m_life->complete();
}

QCoro::Task<> POSReturnRecording::printReceipt()
{
    return m_life->print();
}
