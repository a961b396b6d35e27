/*
 * Loads the signed-in user's open shift, works out from its stored sales and payment entries what
 * each payment method should hold, and closes the shift through the session's record sender.
 * initialize() takes the state from initial to initialized, which closeShift() requires.
 * closeShift() then flushes the queue, rereads the store, sends the request, and either finishes
 * or lets the cashier settle a refusal. The sync and the sender come from the session manager, and
 * their signals refresh the unsent note meanwhile. Coroutines here can resume after the screen is
 * destroyed, which is what the QPointer guards are for.
 */
#include "pos_close_shift_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "app_offline_controller.h"
#include "app_router.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "controls/app_dialog_service.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/master_data/master_data_loaders.h"
#include "pos_v3/models/as_fixed_str.h"
#include "string_extensions.h"

#include <QDateTime>
#include <QTimer>

#include <cmath>

namespace {

QString text(const char *key)
{
    return AppLocalizations::text(QString::fromLatin1(key));
}

// Without a current dialog service this completes at once, so finishClosed() goes straight on to
// closing the screen instead of waiting for an acknowledgement.
QCoro::Task<> warnInDialog(QString warning)
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return;
    const QVariantMap properties{{QStringLiteral("text"), warning}};
    co_await dialogs->showDialog(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/shifts/POSCloseShiftWarningPopup.qml")), properties,
                                 false);
}

} // namespace

POSCloseShiftController::POSCloseShiftController(QObject *parent)
    : POSCloseShiftController(ScreenServices::current(), ScreenServices::current().posSessionManager(),
                              &AppOfflineController::instance(), &AppDialogService::confirmWhile, warnInDialog, parent)
{
}

// Members initialize in the order the header declares them, not the order written here. m_policy
// reads m_services because the services parameter has already been moved from, and m_client needs
// m_logger to be declared before it. Without a session manager m_sync stays null, and initialize()
// and closeShift() return without doing anything.
POSCloseShiftController::POSCloseShiftController(ScreenServices services, POSSessionManager *sessionManager,
                                                 QObject *onlineSource, Confirm confirm, Warning onWarning, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_policy(m_services.errorPolicy()), m_sessionManager(sessionManager),
      m_confirm(std::move(confirm)), m_onWarning(std::move(onWarning)),
      m_client(std::make_shared<const POSClient>(m_logger, m_services.model())),
      m_state(new State(m_logger, POSCloseShiftInitialState{}, this)),
      m_closeButton(new AppRoundedLoadingButtonController([this] { return closeShift(); }, this))
{
    // The store's one sender, shared with the sales screen that may still be sending under this one.
    if (sessionManager)
        m_sync = &sessionManager->ensureSync({.client = m_client, .onlineSource = onlineSource, .policy = m_policy});
    // Sales the sync delivers (or fails on), and entries answered at last, change the note while the
    // screen is open.
    const auto recount = [this] { startDetached(recountUnsent(), m_logger); };
    // Signals that arrive before the shift is loaded do no harm: recountUnsent() returns while the
    // state is still initial, and initialize() sets the first note itself.
    if (m_sync) {
        connect(m_sync, &POSSyncTransactionController::unsyncedCountChanged, this, recount);
        connect(m_sync, &POSSyncTransactionController::ticksIdle, this, recount);
    }
    if (POSRecordSender *sender = sessionManager ? sessionManager->sender() : nullptr)
        connect(sender, &POSRecordSender::pendingEntriesChanged, this, recount);
}

// Null until initialize() has found a shift. The pointer leads into the current state, which
// recount() replaces, so fetch it again after a co_await instead of keeping it.
const POSCloseShiftInitializedState *POSCloseShiftController::initialized() const
{
    return std::get_if<POSCloseShiftInitializedState>(&m_state->state());
}

// The raw pointers belong to the shift's profile, not to the list. Their order matters:
// openAmounts() takes an index into this same list.
QList<QObject *> POSCloseShiftController::amounts() const
{
    QList<QObject *> amounts;
    if (const POSCloseShiftInitializedState *shift = initialized()) {
        for (const auto &amount : shift->openShift.profile.shiftAmounts)
            amounts << amount.get();
    }
    return amounts;
}

QString POSCloseShiftController::currencyTitle() const
{
    const POSCloseShiftInitializedState *shift = initialized();
    return shift ? shift->openShift.profile.currency.title.value_or(QString()) : QString();
}

QString POSCloseShiftController::amountText(double amount) const
{
    // A tiny negative such as -0.001 would format as "-0.00"; it is formatted again from 0 so that
    // the sign goes.
    QString fixed = asFixed(amount);
    // What rounds to nothing has no sign.
    if (fixed == QStringLiteral("-0.00"))
        fixed = asFixed(0);
    return StringExtensions::signFirst(fixed) + QLatin1Char(' ') + currencyTitle();
}

QString POSCloseShiftController::differenceText(double difference) const
{
    // Compares the formatted texts, not the doubles, so that a difference too small to show counts
    // as none: 0.001 and 0 both read "0.00". Past this, 5 gives the "short" sentence with 5.00 and
    // -2.5 the "over" sentence with 2.50; the wording carries the direction, so the amount goes in
    // without a sign.
    if (asFixed(std::abs(difference)) == asFixed(0))
        return amountText(0);
    const QString key = difference > 0 ? QStringLiteral("difference_short") : QStringLiteral("difference_over");
    return POSTexts::text(key, {StringExtensions::isolated(amountText(std::abs(difference)))});
}

// Sums the counted amounts, which change as the cashier types. That is why the property is
// notified by totalsChanged, while the expected total follows changed.
QString POSCloseShiftController::grandTotalText() const
{
    const POSCloseShiftInitializedState *shift = initialized();
    return amountText(shift ? totalClosingAmounts(shift->openShift.profile.shiftAmounts) : 0.0);
}

QString POSCloseShiftController::expectedGrandTotalText() const
{
    const POSCloseShiftInitializedState *shift = initialized();
    return amountText(shift ? expectedTotalClosingAmounts(shift->openShift.profile.shiftAmounts) : 0.0);
}

QString POSCloseShiftController::totalSoldItemsText() const
{
    const POSCloseShiftInitializedState *shift = initialized();
    // Quantities add up as a double and are shown without decimals, so 12.6 items read as "13".
    return QString::number(shift ? totalSoldItems(shift->transactions) : 0.0, 'f', 0);
}

void POSCloseShiftController::openAmounts(int index)
{
    const QList<QObject *> all = amounts();
    // Before the shift is loaded the list is empty, so every index is turned away here.
    if (index < 0 || index >= all.size())
        return;
    const QVariantMap properties{{QStringLiteral("amount"), QVariant::fromValue(all[index])},
                                 {QStringLiteral("controller"), QVariant::fromValue(this)}};
    const QUrl page(QStringLiteral("qrc:/Vendora/pos_v3/shifts/POSCloseShiftAmountsScreen.qml"));
    // The lambda captures nothing and gets its values as parameters on purpose. The closure is a
    // temporary that is gone once this statement ends, while parameters are kept in the
    // coroutine's own frame for as long as it runs.
    startDetached([](QUrl source, QVariantMap values) -> QCoro::Task<> {
        co_await AppRouter::instance().normalNavigate(std::move(source), std::move(values));
    }(page, properties), m_logger);
}

void POSCloseShiftController::start()
{
    startDetached(initialize(), m_logger);
}

QCoro::Task<> POSCloseShiftController::initialize()
{
    // Once a shift is loaded, calling this again does nothing, so amounts already counted are not
    // overwritten.
    if (!m_sessionManager || !m_state->is<POSCloseShiftInitialState>())
        co_return;
    const QPointer<POSCloseShiftController> guard(this);
    POSDatabaseController store = m_sessionManager->databaseController();
    setLoading(true);
    const std::unique_ptr<POSShiftRepository> shifts = co_await store.getPOSShiftRepository();
    const std::optional<POSOpenShift> shift = co_await shifts->getOpenShift(m_services.model().userId());
    if (!guard)
        co_return;
    if (!shift) {
        // The error has no signal of its own. It is set before setLoading(), whose changed signal
        // makes the screen read it. The state stays initial, so closeShift() keeps refusing to
        // run.
        m_error = text("no_open_shift");
        setLoading(false);
        co_return;
    }
    QCoro::Task<ShiftRecords> reading = readShiftRecords(store, shift->openShiftId);
    ShiftRecords records = co_await std::move(reading);
    if (!guard)
        co_return;
    QCoro::Task<Unsent> counting = unsentCount(store, shift->openShiftId, pendingEntries(shift->openShiftId));
    const Unsent unsent = co_await std::move(counting);
    if (!guard)
        co_return;
    setUnsentNote(unsent);
    // Has to come before the transactions are moved into the state below, because the expected
    // amounts are calculated from them.
    POSOpenShift counted{shift->openShiftId, shift->profile.calculateExpectedClosingAmounts(records.transactions, records.entries)};
    // Each counted amount reports its own edits, and forwarding them keeps the grand total
    // current. recount() keeps these same objects, so it does not need to connect them again.
    for (const auto &amount : counted.profile.shiftAmounts)
        connect(amount.get(), &POSShiftAmount::closingAmountChanged, this, &POSCloseShiftController::totalsChanged);
    m_state->setState(POSCloseShiftInitializedState{std::move(counted), std::move(records.transactions)});
    setLoading(false);
    // The counted total now has its currency.
    emit totalsChanged();
}

// Static and with its parameters by value, so that the reading depends on nothing owned by the
// screen and can run to its end after the screen has gone.
QCoro::Task<POSCloseShiftController::ShiftRecords> POSCloseShiftController::readShiftRecords(POSDatabaseController store, QString shiftId)
{
    const std::unique_ptr<POSTransactionRepository> sales = co_await store.getPOSTransactionRepository();
    ShiftRecords records;
    records.transactions = co_await sales->getShiftTransactions(shiftId);
    records.entries = co_await sales->getShiftPaymentEntries(shiftId);
    co_return records;
}

QCoro::Task<bool> POSCloseShiftController::recount(POSDatabaseController store)
{
    const POSCloseShiftInitializedState *shift = initialized();
    if (!shift)
        co_return false;
    const QPointer<POSCloseShiftController> guard(this);
    // The same amounts the screen shows: what the cashier counted stays.
    POSOpenShift counted = shift->openShift;
    QCoro::Task<ShiftRecords> reading = readShiftRecords(std::move(store), counted.openShiftId);
    ShiftRecords records = co_await std::move(reading);
    if (!guard)
        co_return false;
    // The calculation yields a separate profile, of which only the expected figures are copied
    // over. Amounts are paired by index, so this relies on the result having the same payment
    // methods in the same order as the shift.
    const POSProfile expected = counted.profile.calculateExpectedClosingAmounts(records.transactions, records.entries);
    for (qsizetype index = 0; index < counted.profile.shiftAmounts.size(); ++index)
        counted.profile.shiftAmounts[index]->setExpectedClosingAmount(expected.shiftAmounts.at(index)->expectedClosingAmount());
    m_state->setState(POSCloseShiftInitializedState{std::move(counted), std::move(records.transactions)});
    // Covers the expected total, the sold items and the amounts. The counted total is left alone
    // here, so totalsChanged is not needed.
    emit changed();
    co_return true;
}

QCoro::Task<bool> POSCloseShiftController::closeShift()
{
    const POSCloseShiftInitializedState *shift = initialized();
    if (!shift || !m_sessionManager || !m_sessionManager->sender())
        co_return false;
    const QPointer<POSCloseShiftController> guard(this);
    // Copied, because recount() replaces the state that shift points into while the id is still
    // needed afterwards.
    const QString shiftId = shift->openShift.openShiftId;
    // From here on nothing new goes into the shift, so what the close counts is what it holds.
    const POSRecordSender::CloseUnderWay underWay = m_sessionManager->sender()->beginClose(shiftId);
    POSDatabaseController store = m_sessionManager->databaseController();
    // The flush comes first because it can change what the store holds; recounting before it would
    // put outdated figures into the request. False means that the cashier chose to wait or that
    // the screen is gone.
    QCoro::Task<bool> queued = sendQueuedSales(store, shiftId);
    if (!co_await std::move(queued) || !guard)
        co_return false;
    // What the flush left is what the shift holds: a sale or an entry refused meanwhile is no longer
    // counted, on screen, in the request or in the summary.
    QCoro::Task<bool> recounting = recount(store);
    // The session manager and its sender are tested again, although they were there at the start,
    // because either can disappear while the coroutine is suspended.
    if (!co_await std::move(recounting) || !guard || !m_sessionManager || !m_sessionManager->sender())
        co_return false;
    // Fetched anew, since recount() has put a new state in place. The request and the summary are
    // both built from it before the close is sent, so they give the same figures.
    const POSCloseShiftInitializedState *counted = initialized();
    const qint64 transactionsCount = counted->transactions.size();
    const POSCloseShiftInputModel input =
        POSCloseShiftInputModel::fromDomainModel(counted->openShift, transactionsCount, QDateTime::currentDateTime());
    // What was closed, told once the shift is gone from the screen.
    const QString summary =
        POSTexts::text(QStringLiteral("shift_closed_summary"), {QString::number(transactionsCount), StringExtensions::isolated(grandTotalText()),
                                                                 StringExtensions::isolated(expectedGrandTotalText())});
    // Presenter, warning and logger are copied into the coroutine before it suspends. If the
    // screen is destroyed during the request, the members can no longer be read, and the branch
    // below works from these copies alone.
    const QPointer<PolicyPresenter> presenter = m_services.presenter;
    const Warning onWarning = m_onWarning;
    const LoggerWithTag logger = m_logger;
    setLoading(true);
    // The sender closes the shift in the store when the service has closed it, whether or not this
    // screen is still there to hear it.
    auto closing = m_sessionManager->sender()->closeShift(shiftId, input);
    const SendAnswer<POSCloseShiftOutputModel> answer = co_await std::move(closing);
    if (!guard) {
        // Left while the close was on its way: the cashier still hears how it ended.
        if (!presenter)
            co_return false;
        if (answer.isTaken()) {
            presenter->showToast(summary);
            if (answer.data->withWarning && onWarning)
                startDetached(onWarning(answer.data->warningMessage.value_or(QString())), logger);
        } else if (answer.isRefused()) {
            presenter->showToast(answer.reason);
        } else if (answer.mayBeHeld && !answer.signedOut) {
            // An unknown outcome is reported only if the shift may have been closed after all and
            // the user was not signed out; otherwise nothing is shown.
            presenter->showToast(text("close_shift_answer_lost"));
        }
        co_return false;
    }
    setLoading(false);
    // A refusal is not always the end: settleRefusal() returns true when the shift was closed on
    // this till or by another way during the question. It is then finished like an accepted close,
    // with the summary prepared earlier.
    if (answer.isRefused()) {
        QCoro::Task<bool> settling = settleRefusal(shiftId, answer.reason);
        if (!co_await std::move(settling) || !guard)
            co_return false;
        finishClosed(answer, summary);
        co_return true;
    }
    if (answer.isUnknown()) {
        // The message speaks of a lost answer only when the request may have arrived. The state
        // stays initialized, so the cashier can press the button again, and closeShift() starts
        // over with a fresh flush and count.
        if (mayHaveReachedService(answer, m_policy))
            setLoading(false, text("close_shift_answer_lost"));
        co_return false;
    }
    finishClosed(answer, summary);
    co_return true;
}

void POSCloseShiftController::finishClosed(const SendAnswer<POSCloseShiftOutputModel> &answer, const QString &summary)
{
    showToast(summary);
    // A refused close that was settled on the till can arrive here without data, so the data is
    // tested before the warning is read.
    if (answer.data && answer.data->withWarning && m_onWarning) {
        // The screen stays until the warning is acknowledged, then closes with true.
        startDetached([](Warning show, QString text, QPointer<POSCloseShiftController> self) -> QCoro::Task<> {
            co_await show(std::move(text));
            // The cashier may take any length of time to acknowledge, and the screen may be gone
            // by then; the QPointer parameter turns null in that case.
            if (self)
                emit self->finished();
        }(m_onWarning, answer.data->warningMessage.value_or(QString()), this), m_logger);
        // Skips the timer below, which would otherwise close the screen while the warning is still
        // being read.
        return;
    }
    // Leaves the toast a second before the screen closes. With this object as the context, the
    // timer does not fire once the screen is destroyed.
    QTimer::singleShot(1000, this, &POSCloseShiftController::finished);
}

QCoro::Task<bool> POSCloseShiftController::settleRefusal(QString shiftId, QString reason)
{
    const QPointer<POSRecordSender> sender = m_sessionManager ? m_sessionManager->sender() : nullptr;
    const QPointer<POSCloseShiftController> guard(this);
    // Only after a close whose answer was lost can a refusal mean that the service closed it then.
    bool mayBeClosed = false;
    if (sender) {
        auto asking = sender->closeAnswerWasLost(shiftId);
        mayBeClosed = co_await std::move(asking);
    }
    if (!guard)
        co_return false;
    // An ordinary refusal: the reason is shown and the shift stays open. With no sender there is
    // nothing to ask about a lost answer, so it ends here too.
    if (!sender || !mayBeClosed) {
        showToast(reason);
        co_return false;
    }
    // Moot once the shift closes by another way, or with this screen.
    const QPointer<QObject> asking = new QObject(this);
    connect(sender, &POSRecordSender::shiftClosed, asking, [asking, shiftId](const QString &closed) {
        if (closed == shiftId)
            asking->deleteLater();
    });
    const QString isolated = StringExtensions::isolated(reason);
    QCoro::Task<bool> question = m_confirm(POSTexts::text(QStringLiteral("close_refused_after_lost_answer"), {isolated}),
                                           text("close_on_this_till"), text("keep_shift_open"), asking);
    const bool confirmed = co_await std::move(question);
    // Read before the delete, which would clear the pointer in any case. Null here means that
    // either the shift closed or the screen went away, so the guard is tested first and only then
    // is this taken as closed.
    const bool closedMeanwhile = asking.isNull();
    delete asking.data();
    if (!guard)
        co_return false;
    if (closedMeanwhile)
        co_return true;
    // A withdrawn question also answers false, which is why closedMeanwhile is handled before
    // this. Otherwise a shift that has just closed would be treated as one the cashier wants to
    // keep open.
    if (!confirmed || !sender) {
        // The cashier read the reason and holds the shift open at the service: records go into it again.
        if (sender) {
            QCoro::Task<> keeping = sender->keepShiftOpen(shiftId);
            co_await std::move(keeping);
        }
        // Only the message depends on the screen; keepShiftOpen() was awaited for the shift's
        // sake, whether or not anyone is left to read it.
        if (guard)
            setLoading(false, POSTexts::text(QStringLiteral("shift_kept_open"), {isolated}));
        co_return false;
    }
    setLoading(true);
    QCoro::Task<> closing = sender->closeShiftOnTill(shiftId);
    co_await std::move(closing);
    if (guard)
        setLoading(false);
    // False if the screen went away during the close, so that the caller does not go on to
    // finishClosed() on a destroyed object.
    co_return !guard.isNull();
}

// Counts, sends, then counts again, and asks only about what is left. With 3 sales queued and 2
// delivered, the question names 1 sale; with nothing left, the close goes on without asking.
QCoro::Task<bool> POSCloseShiftController::sendQueuedSales(POSDatabaseController store, QString shiftId)
{
    const QPointer<POSCloseShiftController> guard(this);
    QCoro::Task<Unsent> before = unsentCount(store, shiftId, pendingEntries(shiftId));
    const Unsent queued = co_await std::move(before);
    if (!guard)
        co_return false;
    // Nothing is waiting, so neither the loading message nor the sending is needed.
    if (queued.count == 0 && queued.entries == 0)
        co_return true;
    setLoading(true, text("sending_queued_sales"));
    if (m_sync) {
        QCoro::Task<> sending = m_sync->sendQueuedNow();
        co_await std::move(sending);
    }
    // Sales and payment entries travel separately: the sync sends the first, the record sender the
    // second. Both have to be tried before the second count means anything.
    if (guard && m_sessionManager && m_sessionManager->sender()) {
        QCoro::Task<> entries = m_sessionManager->sender()->sendPendingEntriesNow();
        co_await std::move(entries);
    }
    if (!guard)
        co_return false;
    QCoro::Task<Unsent> after = unsentCount(store, shiftId, pendingEntries(shiftId));
    const Unsent left = co_await std::move(after);
    if (!guard)
        co_return false;
    setUnsentNote(left);
    // Called without a message, this also clears the "sending" text before the question appears.
    setLoading(false);
    if (left.count == 0 && left.entries == 0)
        co_return true;
    // They stay queued and go later; the cashier may rather wait for them.
    const QString question = left.count == 0 ? text("close_shift_anyway") : unsentText("unsent_sale_warning", "unsent_sales_warning", left);
    QCoro::Task<bool> answer = m_confirm(joined(entriesText(left), question), text("close_anyway"), text("wait"), nullptr);
    // No member is used after this wait, so no guard is tested here; closeShift() tests its own
    // right after.
    co_return co_await std::move(answer);
}

int POSCloseShiftController::pendingEntries(const QString &shiftId) const
{
    const POSRecordSender *sender = m_sessionManager ? m_sessionManager->sender() : nullptr;
    return sender ? sender->pendingEntryCount(shiftId) : 0;
}

QCoro::Task<> POSCloseShiftController::recountUnsent()
{
    const POSCloseShiftInitializedState *shift = initialized();
    if (!shift || !m_sessionManager)
        co_return;
    const QPointer<POSCloseShiftController> guard(this);
    const QString shiftId = shift->openShift.openShiftId;
    // The entry count is taken from the sender now and passed by value, because unsentCount() is
    // static and only reads the store.
    QCoro::Task<Unsent> counting = unsentCount(m_sessionManager->databaseController(), shiftId, pendingEntries(shiftId));
    const Unsent unsent = co_await std::move(counting);
    if (!guard)
        co_return;
    setUnsentNote(unsent);
}

QCoro::Task<POSCloseShiftController::Unsent> POSCloseShiftController::unsentCount(POSDatabaseController store, QString shiftId,
                                                                                  int pendingEntries)
{
    const std::unique_ptr<POSTransactionRepository> sales = co_await store.getPOSTransactionRepository();
    Unsent unsent;
    unsent.entries = pendingEntries;
    QCoro::Task<qint64> counting = sales->getUnsyncedShiftTransactionCount(shiftId);
    unsent.count = co_await std::move(counting);
    QCoro::Task<qint64> failing = sales->getFailedShiftTransactionCount(std::move(shiftId));
    unsent.failing = co_await std::move(failing);
    co_return unsent;
}

void POSCloseShiftController::setUnsentNote(Unsent unsent)
{
    const POSRecordSender *sender = m_sessionManager ? m_sessionManager->sender() : nullptr;
    const QString note = joined(joined(unsentText("unsent_sale_in_summary", "unsent_sales_in_summary", unsent), entriesText(unsent)),
                                sender ? sender->unsentEntriesWarning() : QString());
    // Recounts can be triggered again and again while sales go out; an unchanged note is dropped
    // here so that the screen is not told for nothing.
    if (note == m_unsentNote)
        return;
    m_unsentNote = note;
    emit unsentNoteChanged();
}

QString POSCloseShiftController::entriesText(Unsent unsent)
{
    if (unsent.entries == 0)
        return {};
    return unsent.entries == 1 ? text("unsent_entry_note") : AppLocalizations::text(QStringLiteral("unsent_entries_note"), QString::number(unsent.entries));
}

// Puts a space only between two non-empty parts, so that a missing part leaves none at either end.
// setUnsentNote() nests it to chain three parts.
QString POSCloseShiftController::joined(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QLatin1Char(' ') + second;
}

// The failing sales are part of the count, not added to it. With 3 unsent and 1 failing, the
// singular failing sentence comes first and then the plural one with 3; with none unsent the
// result is empty.
QString POSCloseShiftController::unsentText(const char *one, const char *many, Unsent unsent)
{
    if (unsent.count == 0)
        return {};
    const QString sentence = unsent.count == 1 ? text(one) : AppLocalizations::text(QString::fromLatin1(many), QString::number(unsent.count));
    if (unsent.failing == 0)
        return sentence;
    const QString failing = unsent.failing == 1 ? text("unsent_sale_failing")
                                                : AppLocalizations::text(QStringLiteral("unsent_sales_failing"), QString::number(unsent.failing));
    return failing + QLatin1Char(' ') + sentence;
}

// The message is replaced on every call, so leaving it out erases the previous one. An outcome
// that should stay visible has to be passed along with the call that ends the loading.
void POSCloseShiftController::setLoading(bool loading, const QString &message)
{
    m_isLoading = loading;
    m_message = message;
    emit changed();
}

void POSCloseShiftController::showToast(const QString &text) const
{
    if (m_services.presenter)
        m_services.presenter->showToast(text);
}
