#include "pos_record_sender.h"

#include "configuration/detached_task.h"
#include "configuration/service_configuration.h"
#include "configuration/next_emission.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/database/pos_timestamp.h"
#include "pos_v3/managers/pos_previous_entry_file.h"
#include "pos_v3/managers/pos_transaction_manager.h"
#include "string_extensions.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QFileInfo>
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

// The answer of a flight once it has landed; a store failure before it is rethrown.
QCoro::Task<SendAnswer<POSDraftInvoiceOutputModel>> landing(std::shared_ptr<POSRecordFlight> flight)
{
    if (!flight->hasLanded()) {
        auto landed = nextEmission(flight.get(), &POSRecordFlight::landed);
        co_await std::move(landed);
    }
    if (flight->failure)
        std::rethrow_exception(flight->failure);
    co_return *flight->answer;
}

// A later send learns nothing from an answer that is not known.
bool isDefinite(const POSRecordFlight &flight)
{
    return flight.answer && !flight.answer->isUnknown();
}

} // namespace

POSRecordSender::POSRecordSender(Services services, POSDatabaseController store, QString userId, SyncSource sync, QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_store(std::move(store)),
      m_userId(std::move(userId)),
      m_sync(std::move(sync)),
      m_claims(m_store.recordClaims())
{
    // Entries on their way and the screens' claims on them belong to the till: whichever sender wrote
    // an entry's answer, this one's list follows, and what another let go may be this one's to retry.
    connect(m_claims.get(), &POSRecordClaims::answerWritten, this, [this](const QString &localId) {
        if (m_pendingEntries.remove(localId) > 0)
            emit pendingEntriesChanged();
    });
    connect(m_claims.get(), &POSRecordClaims::entryLetGo, this, [this](const QString &localId) {
        if (m_pendingEntries.contains(localId))
            retryEntriesLater();
    });
    startDetached(loadEntries(), m_logger);
}

// ---- Sales and returns -------------------------------------------------------------------------

QCoro::Task<POSRecordSender::StoredTransaction> POSRecordSender::storeTransaction(POSTransaction &record)
{
    const QPointer<POSRecordSender> self(this);
    const LoggerWithTag logger = m_logger;
    const std::shared_ptr<POSRecordClaims> claims = m_claims;
    const std::shared_ptr<const void> storing = claims->storing();
    POSDatabaseController store = m_store;
    const auto repository = co_await store.getPOSTransactionRepository();
    StoredTransaction stored;
    if (!self)
        co_return stored;
    stored.gate = closing(record.shiftId);
    if (stored.gate != POSShiftGate::Open) {
        logger.info(QStringLiteral("Shift %1 is being closed: nothing more is recorded into it").arg(record.shiftId));
        co_return stored;
    }
    // From the check to the write nothing waits: a close that begins later counts the record, and the
    // write itself checks what the store holds of the shift's closes.
    auto writing = repository->createTransaction(record);
    const POSShiftWrite written = co_await std::move(writing);
    stored.gate = written.gate;
    stored.saved = written.stored();
    if (stored.saved)
        stored.claim = claims->claim(*record.posTransactionId);
    else
        logger.info(QStringLiteral("Shift %1 is closed or may be: nothing more is recorded into it").arg(record.shiftId));
    co_return stored;
}

QCoro::Task<SendAnswer<POSDraftInvoiceOutputModel>> POSRecordSender::submitTransaction(POSTransaction record,
                                                                                       ValidateTransactionInputModel request,
                                                                                       POSRecordClaim claim, bool timed)
{
    // Copied first: the answer is written down even when this sender has gone meanwhile.
    const QPointer<POSRecordSender> self(this);
    const QPointer<POSSyncTransactionController> sync = m_sync();
    const std::shared_ptr<const POSClient> client = m_services.client;
    const UnauthorizedHandler policy = m_services.policy;
    const Delay delay = m_services.delay;
    const LoggerWithTag logger = m_logger;
    const POSDatabaseController store = m_store;
    const std::shared_ptr<POSRecordClaims> claims = m_claims;
    const QString localId = record.posTransactionId.value_or(QString());
    auto launch = [&]() {
        auto flight = std::make_shared<POSRecordFlight>();
        // Until the request has ended no sync may send the record, whatever the callers do, and
        // whoever signs in meanwhile.
        flight->claim = claims->claim(localId);
        // Sent again, the record is the same record: the service keeps it once.
        request.deviceId = record.deviceId;
        request.timestamp = POSTimestamp::toUtcText(record.timestamp);
        startDetached(fly(flight, self, store, claims, client, policy, delay, logger, localId, std::move(request)), logger);
        return flight;
    };
    if (sync)
        co_await sync->pause();
    // The sync goes on once this caller stops waiting, however that ends.
    const auto resume = qScopeGuard([&sync, &logger, &claim] {
        claim.reset();
        resumeSync(sync, logger);
    });
    std::shared_ptr<POSRecordFlight> flight = self ? m_flights.value(localId) : nullptr;
    // A request still on its way is waited for, never sent beside it; a definite answer that came
    // after its caller had stopped waiting is heard now.
    if (!flight || (flight->hasLanded() && !isDefinite(*flight))) {
        flight = launch();
        if (self)
            m_flights.insert(localId, flight);
    }
    std::optional<SendAnswer<POSDraftInvoiceOutputModel>> answer;
    if (timed) {
        auto waiting = withTimeLimit(landing(flight), UnauthorizedHandler::timedCallLimit, delay);
        answer = co_await std::move(waiting);
    } else {
        auto waiting = landing(flight);
        answer = co_await std::move(waiting);
    }
    // Past the limit the request runs on; its answer is written down when it comes.
    if (!answer)
        co_return SendAnswer<POSDraftInvoiceOutputModel>{};
    if (self && m_flights.value(localId) == flight)
        m_flights.remove(localId);
    co_return *answer;
}

QCoro::Task<> POSRecordSender::fly(std::shared_ptr<POSRecordFlight> flight, QPointer<POSRecordSender> self, POSDatabaseController store,
                                   std::shared_ptr<POSRecordClaims> claims, std::shared_ptr<const POSClient> client,
                                   UnauthorizedHandler policy, Delay delay, LoggerWithTag logger, QString localId,
                                   ValidateTransactionInputModel request)
{
    try {
        const auto repository = co_await store.getPOSTransactionRepository();
        SendAnswer<POSDraftInvoiceOutputModel> answer;
        // A record no screen claimed any more may have gone with the sync meanwhile.
        if (co_await repository->isTransactionSynced(localId)) {
            answer.outcome = SendOutcome::Taken;
        } else {
            const QDateTime time = QDateTime::currentDateTimeUtc();
            auto sending = sendRecord(POSTransactionManager::sendDraft(*client, std::move(request)), policy, false, delay);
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
            // Whichever sync runs now, perhaps that of a later sign-in, counts what is still unsent.
            if (!answer.isUnknown())
                claims->tellAnswerWritten(localId);
        }
        flight->answer = std::move(answer);
    } catch (...) {
        flight->failure = std::current_exception();
    }
    flight->claim.reset();
    // An unknown answer tells a later send nothing: that one goes out anew.
    if (self && !isDefinite(*flight) && self->m_flights.value(localId) == flight)
        self->m_flights.remove(localId);
    emit flight->landed();
}

// ---- Payment entries ---------------------------------------------------------------------------

POSRecordSender::EntryAnswer POSRecordSender::notRecorded(POSShiftGate gate)
{
    EntryAnswer answer;
    answer.recorded = false;
    answer.sent.mayBeHeld = false;
    answer.gate = gate;
    return answer;
}

QCoro::Task<> POSRecordSender::loadEntries()
{
    const QPointer<POSRecordSender> self(this);
    const LoggerWithTag logger = m_logger;
    const QString userId = m_userId;
    POSDatabaseController store = m_store;
    const POSPreviousEntryFile previous(m_services.previousEntriesFile);
    QString unmovable;
    QList<POSPaymentEntrySend> unsent;
    try {
        const auto repository = co_await store.getPOSTransactionRepository();
        // The previous version's file is moved in once: the store then holds what is still to send.
        if (previous.exists()) {
            const QString path = m_services.previousEntriesFile;
            const POSPreviousEntryFile::Reading reading = previous.read();
            if (!reading.entries.isEmpty()) {
                auto moving = repository->movePaymentEntriesIn(userId, reading.entries);
                co_await std::move(moving);
                logger.info(QStringLiteral("%1 unsent payment entries moved into the store from %2").arg(reading.entries.size()).arg(path));
            }
            const QString kept = previous.settle(reading);
            if (!reading.failure.isEmpty()) {
                if (kept.isEmpty())
                    unmovable = QFileInfo(path).fileName();
                logger.error(QStringLiteral("Unsent payment entries in %1 cannot be read (%2); they are kept as %3")
                                 .arg(path, reading.failure, kept.isEmpty() ? QStringLiteral("they were, as the file cannot be moved") : kept));
            }
        }
        auto reading = repository->getUnsentPaymentEntries(userId);
        unsent = co_await std::move(reading);
    } catch (const std::exception &error) {
        logger.error(QStringLiteral("Unsent payment entries could not be read: ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    m_unreadEntryFiles = previous.keptAside();
    if (!unmovable.isEmpty())
        m_unreadEntryFiles << unmovable;
    for (const POSPaymentEntrySend &send : unsent) {
        const QString localId = send.input.localId.value_or(QString());
        if (!m_pendingEntries.contains(localId))
            m_pendingEntries.insert(localId, send.input);
    }
    m_entriesLoaded = true;
    emit entriesLoaded();
    emit pendingEntriesChanged();
    retryEntriesLater();
}

QCoro::Task<> POSRecordSender::whenEntriesLoaded()
{
    const QPointer<POSRecordSender> self(this);
    while (self && !m_entriesLoaded) {
        auto loaded = nextEmission(this, &POSRecordSender::entriesLoaded);
        co_await std::move(loaded);
    }
}

QCoro::Task<POSRecordSender::EntryAnswer> POSRecordSender::submitPaymentEntry(POSSubmitPaymentEntryInputModel input, POSPaymentEntry entry)
{
    const QPointer<POSRecordSender> self(this);
    const QString localId = input.localId.value_or(QString());
    if (!m_pendingEntries.contains(localId)) {
        // Written down before it goes: a stop after this still sends it, one before it sent nothing.
        const LoggerWithTag logger = m_logger;
        POSDatabaseController store = m_store;
        const QString userId = m_userId;
        const QString shiftId = entry.shiftId;
        POSRecordedPaymentEntry recorded;
        try {
            const auto repository = co_await store.getPOSTransactionRepository();
            if (!self)
                co_return notRecorded();
            // As for a sale: from the check to the write nothing waits.
            recorded.write.gate = closing(shiftId);
            if (recorded.write) {
                auto recording = repository->recordPaymentEntry(userId, {std::move(input), std::move(entry), std::nullopt, false});
                recorded = co_await std::move(recording);
            }
        } catch (const std::exception &error) {
            logger.error(QStringLiteral("Payment entry %1 could not be recorded, so it was not sent: ").arg(localId)
                         + QString::fromUtf8(error.what()));
            co_return notRecorded();
        }
        if (!recorded.write) {
            logger.info(QStringLiteral("Shift %1 is closed or may be: payment entry %2 was not recorded").arg(shiftId, localId));
            co_return notRecorded(recorded.write.gate);
        }
        // Gone, the entry waits in the store for this cashier's next sign-in.
        if (!self)
            co_return EntryAnswer{};
        if (!m_pendingEntries.contains(localId)) {
            m_pendingEntries.insert(localId, recorded.held.input);
            emit pendingEntriesChanged();
        }
    }
    // Already on its way, from this sender or another: this press adds nothing. Otherwise it goes
    // again as it first went.
    if (m_claims->isEntryOnItsWay(localId))
        co_return EntryAnswer{};
    auto sending = sendEntry(localId);
    co_return co_await std::move(sending);
}

QCoro::Task<POSRecordSender::EntryAnswer> POSRecordSender::sendEntry(QString localId)
{
    const QPointer<POSRecordSender> self(this);
    const std::shared_ptr<POSRecordClaims> claims = m_claims;
    // Until its answer is written down no other request of the entry leaves, whoever signs in meanwhile.
    POSRecordClaim onItsWay = claims->entryOnItsWay(localId);
    const POSSubmitPaymentEntryInputModel input = m_pendingEntries.value(localId);
    const std::shared_ptr<const POSClient> client = m_services.client;
    const LoggerWithTag logger = m_logger;
    POSDatabaseController store = m_store;
    auto sending = sendRecord(client->submitPaymentEntry(input), m_services.policy, false, m_services.delay);
    EntryAnswer answer;
    answer.sent = co_await std::move(sending);
    // A screen that claims the entry prints its receipt; otherwise it is kept for the entry screen to offer.
    std::optional<QString> unheardReceipt;
    if (answer.sent.isTaken() && answer.sent.data && !claims->isEntryClaimed(localId))
        unheardReceipt = answer.sent.data->receipt;
    // Written down whether this sender is still there or not; an unknown answer leaves the entry
    // recorded and unsent, as it was.
    if (!answer.sent.isUnknown()) {
        try {
            const auto repository = co_await store.getPOSTransactionRepository();
            auto writing = answer.sent.isTaken()
                               ? writeDown(repository->setPaymentEntryAsSent(localId, unheardReceipt), logger,
                                           QStringLiteral("Payment entry %1 was taken but not marked sent").arg(localId))
                               : writeDown(repository->takeBackRefusedPaymentEntry(localId), logger,
                                           QStringLiteral("Payment entry %1 was refused and stays stored").arg(localId));
            co_await std::move(writing);
        } catch (const std::exception &error) {
            logger.error(QStringLiteral("The answer to payment entry %1 was not written down: ").arg(localId) + QString::fromUtf8(error.what()));
        }
        claims->tellAnswerWritten(localId);
    }
    // Unknown, it goes again with whichever sender retries it.
    onItsWay.reset();
    if (self && answer.sent.isUnknown())
        emit pendingEntriesChanged();
    co_return answer;
}

POSRecordClaim POSRecordSender::claimPaymentEntry(const QString &localId)
{
    return m_claims->claimEntry(localId);
}

QStringList POSRecordSender::unclaimedEntries() const
{
    QStringList ids;
    for (auto pending = m_pendingEntries.cbegin(); pending != m_pendingEntries.cend(); ++pending) {
        if (!m_claims->isEntryClaimed(pending.key()) && !m_claims->isEntryOnItsWay(pending.key()))
            ids << pending.key();
    }
    return ids;
}

int POSRecordSender::pendingEntryCount(const QString &shiftId) const
{
    return int(std::ranges::count_if(m_pendingEntries,
                                     [&shiftId](const POSSubmitPaymentEntryInputModel &input) { return input.openShiftId == shiftId; }));
}

QString POSRecordSender::unsentEntriesWarning() const
{
    if (m_unreadEntryFiles.isEmpty())
        return {};
    return POSTexts::text(QStringLiteral("payment_entries_may_be_unsent"),
                          {StringExtensions::isolated(m_unreadEntryFiles.join(QStringLiteral(", ")))});
}

QCoro::Task<> POSRecordSender::sendPendingEntriesNow()
{
    const QPointer<POSRecordSender> self(this);
    auto loading = whenEntriesLoaded();
    co_await std::move(loading);
    if (!self)
        co_return;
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

POSRecordSender::CloseUnderWay POSRecordSender::beginClose(const QString &shiftId)
{
    m_closing[shiftId] += 1;
    return CloseUnderWay(nullptr, [self = QPointer<POSRecordSender>(this), shiftId](const void *) {
        if (self && --self->m_closing[shiftId] <= 0)
            self->m_closing.remove(shiftId);
    });
}

POSShiftGate POSRecordSender::closing(const QString &shiftId) const
{
    return m_closing.value(shiftId) > 0 ? POSShiftGate::Closing : POSShiftGate::Open;
}

QCoro::Task<SendAnswer<POSCloseShiftOutputModel>> POSRecordSender::closeShift(QString openShiftId, POSCloseShiftInputModel input)
{
    const QPointer<POSRecordSender> self(this);
    // Nothing is recorded into the shift while its close is under way, whoever began it.
    const CloseUnderWay underWay = beginClose(openShiftId);
    const LoggerWithTag logger = m_logger;
    POSDatabaseController store = m_store;
    SendAnswer<POSCloseShiftOutputModel> answer;
    const auto shifts = co_await store.getPOSShiftRepository();
    // Never two closes of one shift at once: the second hears what became of the first.
    do {
        while (self && m_closesOnTheirWay.contains(openShiftId)) {
            const std::shared_ptr<QPromise<void>> earlier = m_closesOnTheirWay.value(openShiftId);
            co_await earlier->future();
        }
        auto reading = shifts->isShiftClosed(openShiftId);
        const bool closed = co_await std::move(reading);
        if (!self) {
            answer.outcome = SendOutcome::Unknown;
            co_return answer;
        }
        if (closed) {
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
    const UnauthorizedHandler policy = m_services.policy;
    const Delay delay = m_services.delay;
    // Written before the request goes: a till stopped while it is out holds the shift as maybe closed
    // after the restart, and the service's refusal of the next close then becomes a question.
    auto marking = shifts->beginClose(openShiftId);
    const POSCloseMarks before = co_await std::move(marking);
    auto sending = sendRecord(client->closeShift(openShiftId, std::move(input)), policy, false, delay);
    answer = co_await std::move(sending);
    if (answer.isTaken() && !answer.data)
        answer.outcome = SendOutcome::Unknown;
    if (answer.isTaken()) {
        auto recording = recordShiftClosed(store, self, logger, openShiftId);
        co_await std::move(recording);
    } else if (!answer.mayBeHeld || (answer.isRefused() && !before.unanswered)) {
        // The close never reached the service (a 401 among them), or was refused with no close lost
        // before it: the shift stays as it was, kept open included. A refusal after a lost close
        // stays remembered, so that it can ask whether the service closed the shift then.
        auto restoring = shifts->restoreClose(openShiftId, before);
        co_await std::move(restoring);
    }
    co_return answer;
}

QCoro::Task<bool> POSRecordSender::closeAnswerWasLost(QString shiftId) const
{
    POSDatabaseController store = m_store;
    const auto shifts = co_await store.getPOSShiftRepository();
    co_return co_await shifts->closeAnswerWasLost(std::move(shiftId));
}

QCoro::Task<> POSRecordSender::closeShiftOnTill(QString shiftId)
{
    m_logger.info(QStringLiteral("Shift %1 is closed on this till after a close whose answer was lost").arg(shiftId));
    auto recording = recordShiftClosed(m_store, this, m_logger, std::move(shiftId));
    co_await std::move(recording);
}

QCoro::Task<> POSRecordSender::keepShiftOpen(QString shiftId)
{
    m_logger.info(QStringLiteral("Shift %1 stays open on this till after a refused close").arg(shiftId));
    POSDatabaseController store = m_store;
    const auto shifts = co_await store.getPOSShiftRepository();
    co_await shifts->keepOpen(std::move(shiftId));
}

QCoro::Task<> POSRecordSender::recordShiftClosed(POSDatabaseController store, QPointer<POSRecordSender> self, LoggerWithTag logger,
                                                 QString shiftId)
{
    // Written down even when this sender has gone meanwhile.
    const auto shifts = co_await store.getPOSShiftRepository();
    co_await shifts->setShiftAsClosed(shiftId);
    logger.info(QStringLiteral("Shift %1 is closed").arg(shiftId));
    if (self)
        emit self->shiftClosed(shiftId);
    ServiceConfiguration::eventBus().fire(POSShiftStateChangedEvent{false});
}
