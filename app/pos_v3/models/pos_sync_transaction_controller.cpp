/*
 * Counts the sales queued in the local store and sends them to the service in batches, on two
 * timers: one for sales not sent yet and one that retries those marked failed. Online changes,
 * resume, pause and refresh queue up in serialised(), recount, and switch the timers on or off. A
 * timer loop asks for a tick, drainTicks() runs the ticks one at a time under m_tickRunning, and
 * sendQueuedNow() takes the same flag for its own pass. The coroutines can outlive the controller,
 * so after an await they check a QPointer before touching its members.
 */
#include "pos_sync_transaction_controller.h"

#include "configuration/detached_task.h"
#include "configuration/next_emission.h"
#include "configuration/send_answer.h"
#include "unauthorized_exception.h"

#include <QMetaProperty>

#include <algorithm>
#include <utility>

namespace {

const char *const kOnlineProperty = "isOnline";

} // namespace

// m_claims is read from the member m_databaseController, since the parameter has been moved from
// by then; that member must stay declared before m_claims.
POSSyncTransactionController::POSSyncTransactionController(std::shared_ptr<const POSClient> client, QObject *onlineSource,
                                                           POSDatabaseController databaseController,
                                                           std::chrono::milliseconds syncInterval, UnauthorizedHandler policy,
                                                           Delay delay, std::chrono::milliseconds failedSyncInterval,
                                                           QObject *parent)
    : QObject(parent), m_client(std::move(client)), m_onlineSource(onlineSource),
      m_databaseController(std::move(databaseController)), m_syncInterval(syncInterval),
      m_failedSyncInterval(failedSyncInterval), m_policy(std::move(policy)), m_delay(std::move(delay)),
      m_claims(m_databaseController.recordClaims())
{
    startDetached(serialised([this, online = readOnline()] { return updateSyncStatus(online); }), m_logger);
    const QMetaObject *source = onlineSource->metaObject();
    const QMetaProperty property = source->property(source->indexOfProperty(kOnlineProperty));
    Q_ASSERT(property.hasNotifySignal());
    // The slot is found by its text at run time, so renaming onOnlineChanged() would still compile
    // but leave the online flag unfollowed.
    m_onlineSubscription = connect(onlineSource, property.notifySignal(), this,
                                   metaObject()->method(metaObject()->indexOfSlot("onOnlineChanged()")));
    // An answer written by a screen's send, perhaps one started before this sync's sign-in, changes
    // what is queued: the count follows at once.
    connect(m_claims.get(), &POSRecordClaims::answerWritten, this, [this] {
        if (!m_disposed)
            startDetached(recount(), m_logger);
    });
}

POSSyncTransactionController::~POSSyncTransactionController()
{
    dispose();
}

bool POSSyncTransactionController::readOnline() const
{
    return m_onlineSource && m_onlineSource->property(kOnlineProperty).toBool();
}

void POSSyncTransactionController::onOnlineChanged()
{
    // The flag is read now, not when the operation's turn comes, so a quick off and on runs as two
    // updates in that order.
    startDetached(serialised([this, online = readOnline()] { return updateSyncStatus(online); }), m_logger);
}

QCoro::Task<> POSSyncTransactionController::resume()
{
    return serialised([this] { return updateSyncStatus(true); });
}

QCoro::Task<> POSSyncTransactionController::pause()
{
    return serialised([this]() -> QCoro::Task<> {
        QPointer<POSSyncTransactionController> guard(this);
        // The timers go off first, which drops ticks still pending, so the wait covers only the
        // sending under way. A pass of sendQueuedNow() counts as that too and is waited for to its
        // end.
        co_await updateSyncStatus(false);
        if (guard)
            co_await whenTicksIdle();
    });
}

QCoro::Task<> POSSyncTransactionController::refresh()
{
    return serialised([this]() -> QCoro::Task<> {
        // The closure lives in serialised()'s frame until this body has ended.
        QPointer<POSSyncTransactionController> guard(this);
        // Switching off first is what makes a tick run at once: toggleBackgroundSync() leaves a
        // sync timer that is already running alone. One ticket covers both steps, so no other
        // operation comes between them.
        co_await updateSyncStatus(false);
        if (guard)
            co_await updateSyncStatus(true);
    });
}

void POSSyncTransactionController::dispose()
{
    // Operations still waiting for their turn see this flag and skip their work, but still pass
    // the turn on.
    m_disposed = true;
    stopTimer(m_syncTimer);
    stopTimer(m_failedSyncTimer);
    disconnect(m_onlineSubscription);
}

QCoro::Task<> POSSyncTransactionController::whenIdle()
{
    QPointer<POSSyncTransactionController> guard(this);
    // With m_servingTicket at 3 and m_nextTicket at 5, operations 3 and 4 are still open. Both
    // conditions are tested again after each signal, as an operation that ends may have started a
    // tick.
    while (guard && (m_tickRunning || m_servingTicket != m_nextTicket)) {
        auto next = nextEmission(this, m_tickRunning ? &POSSyncTransactionController::ticksIdle : &POSSyncTransactionController::operationDone);
        co_await std::move(next);
    }
}

QCoro::Task<> POSSyncTransactionController::whenTicksIdle()
{
    QPointer<POSSyncTransactionController> guard(this);
    while (guard && m_tickRunning) {
        auto idle = nextEmission(this, &POSSyncTransactionController::ticksIdle);
        co_await std::move(idle);
    }
}

// A ticket queue: each call takes the next number and runs when m_servingTicket reaches it. If 0
// is running while 1 and 2 wait, its end wakes both, 1 goes on and 2 waits again.
QCoro::Task<> POSSyncTransactionController::serialised(std::function<QCoro::Task<>()> operation)
{
    QPointer<POSSyncTransactionController> guard(this);
    // Copied because the catch below may log after the controller is gone.
    const LoggerWithTag logger = m_logger;
    const quint64 ticket = m_nextTicket++;
    while (guard && m_servingTicket != ticket) {
        auto done = nextEmission(this, &POSSyncTransactionController::operationDone);
        co_await std::move(done);
    }
    if (!guard)
        co_return;
    try {
        if (!m_disposed)
            co_await operation();
    } catch (const std::exception &error) {
        logger.error(QStringLiteral("Updating the sync status failed: ") + QString::fromUtf8(error.what()));
    }
    if (!guard)
        co_return;
    // Reached after a failed or skipped operation too; without it the later tickets would wait
    // forever.
    ++m_servingTicket;
    emit operationDone();
}

QCoro::Task<> POSSyncTransactionController::updateSyncStatus(bool online)
{
    QPointer<POSSyncTransactionController> guard(this);
    m_logger.info(QStringLiteral("Updating sync status"));
    const qint64 count = co_await updateUnsyncedCount();
    if (guard && !m_disposed)
        toggleBackgroundSync(online && count != 0);
}

QCoro::Task<> POSSyncTransactionController::recount()
{
    co_await updateUnsyncedCount();
}

QCoro::Task<qint64> POSSyncTransactionController::updateUnsyncedCount()
{
    QPointer<POSSyncTransactionController> guard(this);
    POSDatabaseController controller = m_databaseController;
    const std::unique_ptr<POSTransactionRepository> repository = co_await controller.getPOSTransactionRepository();
    const qint64 count = (co_await repository->getUnsyncedOfflineTransactionCount()).value_or(0);
    if (guard && count != m_unsyncedCount) {
        m_unsyncedCount = static_cast<int>(count);
        emit unsyncedCountChanged();
    }
    co_return count;
}

void POSSyncTransactionController::toggleBackgroundSync(bool on)
{
    if (!on) {
        stopTimer(m_syncTimer);
        holdTimer(m_failedSyncTimer);
        return;
    }
    // A running timer is left alone, so repeated calls do not put its next tick off. A new one
    // ticks at once instead of after its first interval.
    if (!m_syncTimer.running) {
        m_logger.info(QStringLiteral("Creating sync timer"));
        startTimer(m_syncTimer, false);
        requestTick(false);
    }
    if (m_failedSyncTimer.running)
        return;
    // The old waiting loop is taken up again instead of starting a second one. With 60 seconds
    // between retries, a hold at 20 and a return at 30 still give the retry at 60, not at 90.
    if (m_failedSyncTimer.counting) {
        m_failedSyncTimer.running = true;
    } else if (std::exchange(m_failedSyncTimer.dueWhileHeld, false)) {
        // The retry came due during the hold and its loop has ended, so it runs now and a fresh
        // interval starts.
        startTimer(m_failedSyncTimer, true);
        requestTick(true);
    } else {
        m_logger.info(QStringLiteral("Creating failed sync timer"));
        startTimer(m_failedSyncTimer, true);
    }
}

void POSSyncTransactionController::startTimer(Timer &timer, bool syncFailed)
{
    timer.running = true;
    timer.counting = true;
    timer.dueWhileHeld = false;
    ++timer.generation;
    startDetached(runTimer(syncFailed, timer.generation), m_logger);
}

void POSSyncTransactionController::stopTimer(Timer &timer)
{
    timer.running = false;
    timer.counting = false;
    timer.dueWhileHeld = false;
    ++timer.generation;
    timer.tickPending = false;
}

// Unlike stopTimer() it keeps the generation and the counting flag, so the waiting loop lives on
// and can note a retry that comes due.
void POSSyncTransactionController::holdTimer(Timer &timer)
{
    timer.running = false;
    timer.tickPending = false;
}

QCoro::Task<> POSSyncTransactionController::runTimer(bool syncFailed, quint64 generation)
{
    QPointer<POSSyncTransactionController> guard(this);
    const Delay delay = m_delay;
    const std::chrono::milliseconds interval = syncFailed ? m_failedSyncInterval : m_syncInterval;
    while (true) {
        QCoro::Task<> wait = delay(interval);
        co_await std::move(wait);
        // If the loop started with generation 4, a stop makes it 5 and a new start 6: the old loop
        // wakes, sees 6 and ends, and only the new one ticks.
        if (!guard || timer(syncFailed).generation != generation)
            co_return;
        Timer &ticking = timer(syncFailed);
        if (!ticking.running) {
            // Held back: the tick is taken as soon as the timer runs again.
            ticking.counting = false;
            ticking.dueWhileHeld = true;
            co_return;
        }
        // The tick is not awaited, so a slow send does not stretch the interval.
        requestTick(syncFailed);
    }
}

void POSSyncTransactionController::requestTick(bool syncFailed)
{
    // A tick that comes while another is sending waits for it instead of sending the same sales again.
    timer(syncFailed).tickPending = true;
    // A pass already running picks the request up itself. Being a flag and not a counter,
    // tickPending turns several requests during one send into a single tick.
    if (!m_tickRunning)
        startDetached(drainTicks(), m_logger);
}

QCoro::Task<> POSSyncTransactionController::drainTicks()
{
    QPointer<POSSyncTransactionController> guard(this);
    m_tickRunning = true;
    while (m_syncTimer.tickPending || m_failedSyncTimer.tickPending) {
        // Sales not sent yet go before retries. The request is cleared before the tick, so one
        // that comes during the sending is kept for another round.
        const bool syncFailed = !m_syncTimer.tickPending;
        timer(syncFailed).tickPending = false;
        // A pause since the request drops it: the timer is stopped.
        if (!timer(syncFailed).running || m_disposed)
            continue;
        co_await tick(syncFailed);
        if (!guard)
            co_return;
    }
    // Cleared before the signal, because the waiters test this flag again when they wake.
    m_tickRunning = false;
    emit ticksIdle();
}

QCoro::Task<> POSSyncTransactionController::sendQueuedNow()
{
    QPointer<POSSyncTransactionController> guard(this);
    co_await whenTicksIdle();
    if (!guard || m_disposed)
        co_return;
    m_tickRunning = true;
    for (const bool syncFailed : {false, true}) {
        // A batch of sales that all had their turn in this pass ends it: the others were reached.
        QSet<QString> tried;
        // If A and B were sent and the next batch is B and C, C is new and the loop goes on; when
        // B and C come again, it ends. Each further round needs a new id, so refused sales cannot
        // keep it running.
        while (guard) {
            QCoro::Task<QStringList> batch = tick(syncFailed);
            const QStringList sent = co_await std::move(batch);
            if (sent.isEmpty() || std::ranges::all_of(sent, [&tried](const QString &id) { return tried.contains(id); }))
                break;
            tried.unite(QSet<QString>(sent.begin(), sent.end()));
        }
    }
    if (!guard)
        co_return;
    m_tickRunning = false;
    emit ticksIdle();
    // Timer ticks that came meanwhile were held back.
    if (m_syncTimer.tickPending || m_failedSyncTimer.tickPending)
        startDetached(drainTicks(), m_logger);
    // What is left goes with the timers, which may have stopped while nothing was queued.
    if (readOnline())
        startDetached(serialised([this] { return updateSyncStatus(true); }), m_logger);
}

QCoro::Task<QStringList> POSSyncTransactionController::tick(bool syncFailed)
{
    const LoggerWithTag logger = m_logger;
    const UnauthorizedHandler policy = m_policy;
    try {
        QCoro::Task<QStringList> batch = syncBatch(syncFailed);
        co_return co_await std::move(batch);
    } catch (const UnauthorizedException &) {
        policy.logout();
    } catch (const std::exception &error) {
        logger.error(QStringLiteral("Sync tick ended: ") + QString::fromUtf8(error.what()));
    }
    co_return QStringList();
}

QCoro::Task<QStringList> POSSyncTransactionController::syncBatch(bool syncFailed)
{
    QPointer<POSSyncTransactionController> guard(this);
    const LoggerWithTag logger = m_logger;
    logger.info(QStringLiteral("Sync tick"));
    POSDatabaseController controller = m_databaseController;
    const std::unique_ptr<POSTransactionRepository> repository = co_await controller.getPOSTransactionRepository();
    QCoro::Task<QList<POSTransaction>> read =
        syncFailed ? repository->getFailedOfflineTransactions() : repository->getNeverSyncedOfflineTransactions();
    QList<POSTransaction> sales = co_await std::move(read);
    if (!guard)
        co_return QStringList();
    if (sales.isEmpty()) {
        logger.info(syncFailed ? QStringLiteral("All synced. Stopping failed sync timer")
                               : QStringLiteral("All synced. Stopping sync timer"));
        // sendQueuedNow() may get here while the timer is held; stopping it then would lose the
        // held retry's clock.
        if (timer(syncFailed).running)
            stopTimer(timer(syncFailed));
        co_return QStringList();
    }
    // A record stored meanwhile may be in the batch before its screen claimed it.
    if (m_claims->isStoring())
        co_return QStringList();
    sales.removeIf([this](const POSTransaction &sale) { return m_claims->isClaimed(*sale.posTransactionId); });
    if (sales.isEmpty())
        co_return QStringList();
    logger.info(QStringLiteral("Syncing a batch of %1 unsynced transactions").arg(sales.size()));
    const QDateTime syncTime = QDateTime::currentDateTime();
    const std::shared_ptr<const POSClient> client = m_client;
    QCoro::Task<Sent> batch = send(client, logger, *repository, sales, syncTime);
    // If A, B and C are not taken together, nothing is marked yet; the loop sends each alone, so A
    // and C can be taken while B is marked failed. A batch of one was settled by this first send.
    Sent sent = co_await std::move(batch);
    // One sale the service refuses must not hold the others back.
    for (qsizetype next = 0; guard && !sent.taken && sales.size() > 1 && next < sales.size(); ++next) {
        QCoro::Task<Sent> single = send(client, logger, *repository, QList<POSTransaction>{sales.at(next)}, syncTime);
        // The await stands left of ||, so it is carried out even when an earlier sale was marked
        // failed.
        sent.markedFailed = (co_await std::move(single)).markedFailed || sent.markedFailed;
    }
    if (!guard) {
        logger.info(QStringLiteral("The sync ended with its user's sign-out; what it did not send waits for the next sign-in"));
        co_return QStringList();
    }
    if (sent.markedFailed)
        retryFailedLater();
    co_await updateUnsyncedCount();
    // Sales that were not taken are listed too: sendQueuedNow() needs to know which had their
    // turn.
    QStringList ids;
    for (const POSTransaction &sale : sales)
        ids << *sale.posTransactionId;
    co_return ids;
}

void POSSyncTransactionController::retryFailedLater()
{
    // A sale marked failed is retried on the failed-sync timer's own clock: one that stopped, having
    // found nothing to retry, starts again. While the sync is paused or offline the timer starts as
    // it goes on.
    Timer &failed = m_failedSyncTimer;
    // A timer that is running, counting or due already has a retry coming; starting it anew would
    // put that off.
    if (m_disposed || !m_syncTimer.running || failed.running || failed.counting || failed.dueWhileHeld)
        return;
    m_logger.info(QStringLiteral("Creating failed sync timer"));
    startTimer(failed, true);
}

QCoro::Task<POSSyncTransactionController::Sent> POSSyncTransactionController::send(std::shared_ptr<const POSClient> client, LoggerWithTag logger,
                                                                                   POSTransactionRepository &repository,
                                                                                   QList<POSTransaction> sales, QDateTime syncTime)
{
    QList<POSSyncTransactionInputModel> records;
    for (const POSTransaction &sale : sales)
        records.append(POSSyncTransactionInputModel::fromDomainModel(sale));
    QCoro::Task<ApiResult<QJsonValue>> call = client->syncTransactions(std::move(records));
    const ApiResult<QJsonValue> result = co_await std::move(call);
    const SendAnswer<QJsonValue> answer = answerOf(result);
    Sent sent;
    if (answer.isTaken()) {
        for (const POSTransaction &sale : sales)
            co_await repository.setTransactionAsSynced(*sale.posTransactionId, syncTime);
        sent.taken = true;
        co_return sent;
    }
    logger.error(QStringLiteral("Sync failed: ") + (result.error ? result.error->message.value_or(QString()) : QString()));
    // Nothing is written for a larger batch that was not taken: syncBatch() sends its sales
    // singly, and each one's own answer decides.
    if (sales.size() > 1)
        co_return sent;
    const POSTransaction &sale = sales.front();
    // A sale made offline happened at the till: it stays queued and is tried again. One made under
    // forced online mode was never finished there: refused, it is no sale; unknown, it goes again.
    if (!sale.forceOnline) {
        co_await repository.setTransactionAsFailed(*sale.posTransactionId, syncTime);
        sent.markedFailed = true;
    } else if (answer.isRefused()) {
        co_await repository.takeBackRefusedTransaction(*sale.posTransactionId, syncTime);
    }
    co_return sent;
}
