#include "pos_record_sender.h"

#include "configuration/detached_task.h"
#include "configuration/service_configuration.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/database/pos_timestamp.h"
#include "pos_v3/managers/pos_transaction_manager.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QPointer>
#include <QScopeGuard>

#include <exception>

namespace {

void resumeSync(const QPointer<POSSyncTransactionController> &sync, const LoggerWithTag &logger)
{
    if (sync)
        startDetached(sync->resume(), logger);
}

// What the service answered counts even when writing it down failed: that is logged, and the store
// catches up when the record is sent again.
template<typename T>
QCoro::Task<> writeDown(QCoro::Task<T> write, LoggerWithTag logger, QString what)
{
    try {
        co_await std::move(write);
    } catch (const std::exception &error) {
        logger.error(what + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

POSRecordSender::POSRecordSender(Services services, POSDatabaseController store, SyncSource sync, QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_store(std::move(store)),
      m_sync(std::move(sync)),
      m_entryFile(m_services.pendingEntriesFile, m_logger)
{
    // Entries left unanswered when the till last stopped go again.
    for (const POSPendingEntryFile::Entry &kept : m_entryFile.load()) {
        PendingEntry pending;
        static_cast<POSPendingEntryFile::Entry &>(pending) = kept;
        m_pendingEntries.insert(kept.input.localId.value_or(QString()), std::move(pending));
    }
    retryEntriesLater();
}

// ---- Sales and returns -------------------------------------------------------------------------

QCoro::Task<POSRecordSender::StoredTransaction> POSRecordSender::storeTransaction(POSTransaction &record)
{
    StoredTransaction stored;
    auto checking = mayRecordInto(record.shiftId);
    if (!co_await std::move(checking)) {
        m_logger.info(QStringLiteral("Shift %1 is closed: nothing more is recorded into it").arg(record.shiftId));
        stored.shiftClosed = true;
        co_return stored;
    }
    const QPointer<POSSyncTransactionController> sync = m_sync();
    const std::shared_ptr<const void> storing = sync ? sync->storingRecord() : nullptr;
    POSDatabaseController store = m_store;
    const auto repository = co_await store.getPOSTransactionRepository();
    stored.saved = co_await repository->createTransaction(record);
    if (stored.saved && sync)
        stored.claim = sync->claim(*record.posTransactionId);
    co_return stored;
}

QCoro::Task<SendAnswer<POSDraftInvoiceOutputModel>> POSRecordSender::submitTransaction(POSTransaction record,
                                                                                       ValidateTransactionInputModel request,
                                                                                       POSRecordClaim claim, bool timed)
{
    // Copied first: the answer is written down even when this sender has gone meanwhile.
    const QPointer<POSSyncTransactionController> sync = m_sync();
    const std::shared_ptr<const POSClient> client = m_services.client;
    const UnauthorizedHandler policy = m_services.policy;
    const Delay delay = m_services.delay;
    const LoggerWithTag logger = m_logger;
    POSDatabaseController store = m_store;
    const QString localId = record.posTransactionId.value_or(QString());
    if (sync)
        co_await sync->pause();
    // Until the answer is written down the sync must not send the record; then it goes on, however
    // this ends.
    const auto resume = qScopeGuard([&sync, &logger, &claim] {
        claim.reset();
        resumeSync(sync, logger);
    });
    const auto repository = co_await store.getPOSTransactionRepository();
    SendAnswer<POSDraftInvoiceOutputModel> answer;
    // A record no screen claimed any more may have gone with the sync meanwhile.
    if (co_await repository->isTransactionSynced(localId)) {
        answer.outcome = SendOutcome::Taken;
        co_return answer;
    }
    const QDateTime time = QDateTime::currentDateTimeUtc();
    // Sent again, the record is the same record: the service keeps it once.
    request.deviceId = record.deviceId;
    request.timestamp = POSTimestamp::toUtcText(record.timestamp);
    auto sending = sendRecord(POSTransactionManager::sendDraft(*client, std::move(request)), policy, timed, delay);
    answer = co_await std::move(sending);
    if (answer.isTaken()) {
        auto marking = writeDown(repository->setTransactionAsSynced(localId, time), logger,
                                 QStringLiteral("Sale %1 was taken but not marked sent").arg(localId));
        co_await std::move(marking);
    } else if (answer.isRefused()) {
        logger.info(QStringLiteral("The service refused %1: %2").arg(localId, answer.reason));
        auto takingBack = writeDown(repository->takeBackRefusedTransaction(localId, time), logger,
                                    QStringLiteral("Sale %1 was refused and stays stored, marked failed").arg(localId));
        co_await std::move(takingBack);
    }
    co_return answer;
}

// ---- Payment entries ---------------------------------------------------------------------------

QCoro::Task<POSRecordSender::EntryAnswer> POSRecordSender::submitPaymentEntry(POSSubmitPaymentEntryInputModel input, POSPaymentEntry entry)
{
    const QString localId = input.localId.value_or(QString());
    if (const auto pending = m_pendingEntries.constFind(localId); pending != m_pendingEntries.cend()) {
        // Already on its way: this press adds nothing. Otherwise it goes again as it went first.
        if (pending->sending)
            co_return EntryAnswer{};
    } else {
        PendingEntry first;
        first.input = std::move(input);
        first.entry = std::move(entry);
        // Kept before it goes: the till may stop before the answer comes.
        m_entryFile.put(first);
        m_pendingEntries.insert(localId, std::move(first));
    }
    auto sending = sendEntry(localId);
    co_return co_await std::move(sending);
}

QCoro::Task<POSRecordSender::EntryAnswer> POSRecordSender::sendEntry(QString localId)
{
    const QPointer<POSRecordSender> self(this);
    PendingEntry &pending = m_pendingEntries[localId];
    pending.sending = true;
    const POSSubmitPaymentEntryInputModel input = pending.input;
    const POSPaymentEntry entry = pending.entry;
    std::optional<qint64> storedId = pending.storedId;
    const std::shared_ptr<const POSClient> client = m_services.client;
    const LoggerWithTag logger = m_logger;
    const POSPendingEntryFile file = m_entryFile;
    POSDatabaseController store = m_store;
    auto sending = sendRecord(client->submitPaymentEntry(input), m_services.policy, false, m_services.delay);
    EntryAnswer answer;
    answer.sent = co_await std::move(sending);
    const auto repository = co_await store.getPOSTransactionRepository();
    if (!answer.sent.isRefused() && !storedId) {
        // Taken, or maybe taken: the customer paid either way.
        try {
            auto storing = repository->addPaymentEntry(entry);
            storedId = co_await std::move(storing);
        } catch (const std::exception &error) {
            logger.error(QStringLiteral("Payment entry %1 could not be stored: ").arg(localId) + QString::fromUtf8(error.what()));
        }
        answer.stored = storedId.has_value();
    } else if (answer.sent.isRefused() && storedId) {
        auto removing = writeDown(repository->removePaymentEntry(*storedId), logger,
                                  QStringLiteral("Payment entry %1 was refused and stays stored").arg(localId));
        co_await std::move(removing);
    }
    // Written down whether this sender is still there or not.
    if (answer.sent.isUnknown())
        file.put({input, entry, storedId});
    else
        file.remove(localId);
    if (!self)
        co_return answer;
    if (answer.sent.isUnknown()) {
        PendingEntry &still = m_pendingEntries[localId];
        still.sending = false;
        still.storedId = storedId;
        retryEntriesLater();
    } else {
        m_pendingEntries.remove(localId);
    }
    emit pendingEntriesChanged();
    co_return answer;
}

POSRecordClaim POSRecordSender::claimPaymentEntry(const QString &localId)
{
    m_entryClaims[localId] += 1;
    return POSRecordClaim(nullptr, [self = QPointer<POSRecordSender>(this), localId](const void *) {
        if (self)
            self->releaseEntry(localId);
    });
}

void POSRecordSender::releaseEntry(const QString &localId)
{
    if (--m_entryClaims[localId] <= 0)
        m_entryClaims.remove(localId);
    retryEntriesLater();
}

QStringList POSRecordSender::unclaimedEntries() const
{
    QStringList ids;
    for (auto pending = m_pendingEntries.cbegin(); pending != m_pendingEntries.cend(); ++pending) {
        if (!pending->sending && !m_entryClaims.contains(pending.key()))
            ids << pending.key();
    }
    return ids;
}

int POSRecordSender::pendingEntryCount(const QString &shiftId) const
{
    int count = 0;
    for (const PendingEntry &pending : m_pendingEntries)
        count += pending.entry.shiftId == shiftId ? 1 : 0;
    return count;
}

QCoro::Task<> POSRecordSender::sendPendingEntriesNow()
{
    const QPointer<POSRecordSender> self(this);
    for (const QString &localId : unclaimedEntries()) {
        if (!self)
            co_return;
        // An answer or a screen's Submit may have come in the meantime.
        if (!unclaimedEntries().contains(localId))
            continue;
        auto sending = sendEntry(localId);
        co_await std::move(sending);
    }
}

void POSRecordSender::retryEntriesLater()
{
    if (m_retrying || unclaimedEntries().isEmpty())
        return;
    m_retrying = true;
    startDetached(retryEntries(), m_logger);
}

QCoro::Task<> POSRecordSender::retryEntries()
{
    const QPointer<POSRecordSender> self(this);
    const Delay delay = m_services.delay;
    const std::chrono::milliseconds interval = m_services.entryRetryInterval;
    while (self && !unclaimedEntries().isEmpty()) {
        auto waiting = delay(interval);
        co_await std::move(waiting);
        // Signed out, the entries wait for the next sign-in.
        if (!self || !m_sync())
            continue;
        auto sending = sendPendingEntriesNow();
        co_await std::move(sending);
    }
    if (self)
        m_retrying = false;
}

// ---- Shifts ------------------------------------------------------------------------------------

QCoro::Task<SendAnswer<POSOpenShiftOutputModel>> POSRecordSender::openShift(QString userId, POSProfile profile, POSOpenShiftInputModel input)
{
    const std::shared_ptr<const POSClient> client = m_services.client;
    const LoggerWithTag logger = m_logger;
    POSDatabaseController store = m_store;
    auto sending = sendRecord(client->openShift(std::move(input)), m_services.policy, false, m_services.delay);
    SendAnswer<POSOpenShiftOutputModel> answer = co_await std::move(sending);
    // A success without the shift's id names no shift to go on with.
    if (answer.isTaken() && !answer.data)
        answer.outcome = SendOutcome::Unknown;
    if (!answer.isTaken())
        co_return answer;
    const auto shifts = co_await store.getPOSShiftRepository();
    const POSOpenShift shift{answer.data->openShiftId, std::move(profile)};
    auto storing = shifts->createShift(userId, shift);
    co_await std::move(storing);
    logger.info(QStringLiteral("Shift %1 is open").arg(answer.data->openShiftId));
    ServiceConfiguration::eventBus().fire(POSShiftStateChangedEvent{true});
    co_return answer;
}

QCoro::Task<SendAnswer<POSCloseShiftOutputModel>> POSRecordSender::closeShift(QString openShiftId, POSCloseShiftInputModel input)
{
    const QPointer<POSRecordSender> self(this);
    SendAnswer<POSCloseShiftOutputModel> answer;
    // Never two closes of one shift at once: the second hears what became of the first.
    do {
        auto waiting = mayRecordInto(openShiftId);
        const bool open = co_await std::move(waiting);
        if (!self) {
            answer.outcome = SendOutcome::Unknown;
            co_return answer;
        }
        if (!open) {
            answer.outcome = SendOutcome::Taken;
            answer.data = POSCloseShiftOutputModel{};
            co_return answer;
        }
    } while (m_closesOnTheirWay.contains(openShiftId));
    const auto onItsWay = std::make_shared<QPromise<void>>();
    onItsWay->start();
    m_closesOnTheirWay.insert(openShiftId, onItsWay);
    // However this ends, whatever waits on the close goes on.
    const auto settled = qScopeGuard([&] {
        if (self && m_closesOnTheirWay.value(openShiftId) == onItsWay)
            m_closesOnTheirWay.remove(openShiftId);
        onItsWay->finish();
    });
    const std::shared_ptr<const POSClient> client = m_services.client;
    auto sending = sendRecord(client->closeShift(openShiftId, std::move(input)), m_services.policy, false, m_services.delay);
    answer = co_await std::move(sending);
    if (answer.isTaken() && !answer.data)
        answer.outcome = SendOutcome::Unknown;
    // A close that may have reached the service may have closed the shift there.
    if (answer.isUnknown() && answer.mayBeHeld && !answer.signedOut && self)
        m_unansweredCloses.insert(openShiftId);
    if (answer.isTaken()) {
        auto recording = recordShiftClosed(openShiftId);
        co_await std::move(recording);
    }
    co_return answer;
}

QCoro::Task<> POSRecordSender::closeShiftOnTill(QString shiftId)
{
    m_logger.info(QStringLiteral("Shift %1 is closed on this till after a close whose answer was lost").arg(shiftId));
    auto recording = recordShiftClosed(std::move(shiftId));
    co_await std::move(recording);
}

QCoro::Task<> POSRecordSender::recordShiftClosed(QString shiftId)
{
    // Copied first: the answer is written down even when this sender has gone meanwhile.
    const QPointer<POSRecordSender> self(this);
    const LoggerWithTag logger = m_logger;
    POSDatabaseController store = m_store;
    const auto shifts = co_await store.getPOSShiftRepository();
    co_await shifts->setShiftAsClosed(shiftId);
    logger.info(QStringLiteral("Shift %1 is closed").arg(shiftId));
    if (self) {
        m_unansweredCloses.remove(shiftId);
        emit shiftClosed(shiftId);
    }
    ServiceConfiguration::eventBus().fire(POSShiftStateChangedEvent{false});
}

QCoro::Task<bool> POSRecordSender::mayRecordInto(QString shiftId)
{
    const QPointer<POSRecordSender> self(this);
    POSDatabaseController store = m_store;
    while (self) {
        const std::shared_ptr<QPromise<void>> closing = m_closesOnTheirWay.value(shiftId);
        if (!closing)
            break;
        co_await closing->future();
    }
    const auto shifts = co_await store.getPOSShiftRepository();
    co_return !co_await shifts->isShiftClosed(shiftId);
}
