#pragma once

#include "configuration/send_answer.h"
#include "configuration/time_limit.h"
#include "configuration/unauthorized_handler.h"
#include "logger_with_tag.h"
#include "pos_v3/database/pos_database_controller.h"
#include "pos_v3/models/pos_client.h"
#include "pos_v3/models/pos_payment_entry.h"
#include "pos_v3/models/pos_profile.h"
#include "pos_v3/models/pos_shift_gate.h"
#include "pos_v3/models/pos_sync_transaction_controller.h"
#include "pos_v3/models/pos_transaction.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QPromise>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

// One request of a stored sale or return on its way to the service, and its answer once it came.
class POSRecordFlight : public QObject
{
    Q_OBJECT

public:
    std::optional<SendAnswer<POSDraftInvoiceOutputModel>> answer;
    // The store failed before an answer came.
    std::exception_ptr failure;
    // Keeps the sync off the record while the request is on its way.
    POSRecordClaim claim;
    // Some screen heard the answer.
    bool heard = false;

    [[nodiscard]] bool hasLanded() const { return answer || failure; }

signals:
    void landed();
};

// Sends what the till records to the service (sales and returns, payment entries, the opening and
// closing of shifts) and writes what the service answered, whatever became of the screen that asked.
// One lives beside the store's sync as long as its user's till does: a screen starts a send and says
// what the answer means while it is still there.
class POSRecordSender : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        std::shared_ptr<const POSClient> client;
        UnauthorizedHandler policy;
        Delay delay = realDelay();
        // How often a payment entry whose answer never came goes again once no screen shows it.
        std::chrono::milliseconds entryRetryInterval{10'000};
        // Where the previous version kept the entries whose answer never came; they are moved into
        // the store once. None, nothing to move.
        QString previousEntriesFile{};
    };
    // The store's running sync; none while nobody is signed in.
    using SyncSource = std::function<POSSyncTransactionController *()>;

    // `userId`: the cashier whose payment entries this sender sends, under that cashier's token.
    POSRecordSender(Services services, POSDatabaseController store, QString userId, SyncSource sync, QObject *parent = nullptr);

    // A stored sale or return, with the claim that keeps the sync off it while its screen sends it.
    struct StoredTransaction
    {
        bool saved = false;
        POSRecordClaim claim;
        // Not saved: its shift is closed, being closed, or may be closed.
        POSShiftGate gate = POSShiftGate::Open;
    };
    // Stores a sale or return with what it does to the stock, unless its shift is closed, being
    // closed on this till, or may be closed (its close went unanswered). A store failure reaches the
    // caller. The record is written to (its local id) when the task ends, so it must outlive the task.
    QCoro::Task<StoredTransaction> storeTransaction(POSTransaction &record);
    // Sends a stored sale or return as the draft invoice recorded with it, and writes the answer:
    // taken, it is marked sent; refused, it is taken back with what it did to the stock; unknown, it
    // stays for the screen's next Submit or, once every claim on it has gone, for the sync. A record
    // is never on its way twice: while its request runs, a second send waits for that request's
    // answer, which is written down whenever it comes. With `timed`, a caller waits
    // `UnauthorizedHandler::timedCallLimit` at most and hears unknown after it.
    QCoro::Task<SendAnswer<POSDraftInvoiceOutputModel>> submitTransaction(POSTransaction record, ValidateTransactionInputModel request,
                                                                          POSRecordClaim claim, bool timed);

    struct EntryAnswer
    {
        SendAnswer<POSSubmitPaymentEntryOutputModel> sent;
        // False when the till could not write the entry down: then it was not sent.
        bool recorded = true;
        // Not recorded: its shift is closed, being closed, or may be closed.
        POSShiftGate gate = POSShiftGate::Open;
    };
    // Writes the entry and what is still to send of it into the store, in one database transaction
    // under its local id, then sends it and writes the answer: taken, it is marked sent; unknown, it
    // counts (the money changed hands) and goes again until the service answers, by the screen while
    // it claims it and by this sender afterwards, after a restart too; refused, nothing of it stays.
    // An entry already recorded goes again as it first went, whatever `input` holds now.
    QCoro::Task<EntryAnswer> submitPaymentEntry(POSSubmitPaymentEntryInputModel input, POSPaymentEntry entry);
    // While the claim lives, only its screen's Submit sends the entry again.
    [[nodiscard]] POSRecordClaim claimPaymentEntry(const QString &localId);
    // Sends at once every unclaimed entry whose answer never came, and waits for the answers.
    QCoro::Task<> sendPendingEntriesNow();
    // The shift's entries on their way or whose answer never came.
    [[nodiscard]] int pendingEntryCount(const QString &shiftId) const;
    // What the cashier should know of entries this till may never send: a file of them from the
    // previous version that could not be read. Empty when there is nothing to say.
    [[nodiscard]] QString unsentEntriesWarning() const;

    // Taken, the shift is stored as the user's open shift and announced.
    QCoro::Task<SendAnswer<POSOpenShiftOutputModel>> openShift(QString userId, POSProfile profile, POSOpenShiftInputModel input);
    // While the returned guard lives a close of the shift is under way: nothing new is recorded into
    // it. A screen takes it before its close's first wait, so a record either reaches the store
    // before the close counts the shift or is kept out.
    using CloseUnderWay = std::shared_ptr<const void>;
    [[nodiscard]] CloseUnderWay beginClose(const QString &shiftId);
    // Taken, the shift is closed in the store and announced. A close of a shift whose close is on its
    // way waits for that answer first, and is taken without going when that one closed the shift.
    // Until its answer is heard the shift is held as maybe closed, in the store, after a restart too.
    QCoro::Task<SendAnswer<POSCloseShiftOutputModel>> closeShift(QString openShiftId, POSCloseShiftInputModel input);
    // An earlier close of the shift got no answer, before or after a restart: the service may hold it closed.
    QCoro::Task<bool> closeAnswerWasLost(QString shiftId) const;
    // The cashier settles a close whose answer was lost: the shift is closed as a taken close closes it.
    QCoro::Task<> closeShiftOnTill(QString shiftId);
    // The cashier settles it the other way: the shift stays open and takes records again.
    QCoro::Task<> keepShiftOpen(QString shiftId);

signals:
    // The service closed the shift: its session is over.
    void shiftClosed(const QString &shiftId);
    // The entries on their way or unanswered changed, or what the warning says.
    void pendingEntriesChanged();
    void entriesLoaded();

private:
    // Sends the record and writes its answer down, whoever still waits for it.
    static QCoro::Task<> fly(std::shared_ptr<POSRecordFlight> flight, QPointer<POSRecordSender> self, POSDatabaseController store,
                             std::shared_ptr<POSRecordClaims> claims, std::shared_ptr<const POSClient> client, UnauthorizedHandler policy,
                             Delay delay, LoggerWithTag logger, QString localId, ValidateTransactionInputModel request);
    // An entry the till did not write down, so did not send; kept out by its shift's gate when one is given.
    [[nodiscard]] static EntryAnswer notRecorded(POSShiftGate gate = POSShiftGate::Open);
    QCoro::Task<> loadEntries();
    QCoro::Task<> whenEntriesLoaded();
    QCoro::Task<EntryAnswer> sendEntry(QString localId);
    // The shift is closed in the store and every screen of it learns that.
    static QCoro::Task<> recordShiftClosed(POSDatabaseController store, QPointer<POSRecordSender> self, LoggerWithTag logger,
                                           QString shiftId);
    [[nodiscard]] POSShiftGate closing(const QString &shiftId) const;
    void retryEntriesLater();
    QCoro::Task<> retryEntries();
    [[nodiscard]] QStringList unclaimedEntries() const;

    Services m_services;
    POSDatabaseController m_store;
    QString m_userId;
    SyncSource m_sync;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("POSRecordSender"));
    // Sales and returns whose request is on its way, or whose answer came after every caller had
    // stopped waiting and was not heard yet.
    QHash<QString, std::shared_ptr<POSRecordFlight>> m_flights;
    // This user's entries on their way or whose answer never came, each as it first went.
    QHash<QString, POSSubmitPaymentEntryInputModel> m_pendingEntries;
    bool m_entriesLoaded = false;
    QStringList m_unreadEntryFiles;
    bool m_retrying = false;
    // By shift id, the close on its way; finished once its answer is written down.
    QHash<QString, std::shared_ptr<QPromise<void>>> m_closesOnTheirWay;
    // By shift id, how many closes are under way, from their first step to their answer.
    QHash<QString, int> m_closing;
    std::shared_ptr<POSRecordClaims> m_claims;
};
