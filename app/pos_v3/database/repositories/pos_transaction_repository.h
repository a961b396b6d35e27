#pragma once

#include "logger_with_tag.h"
#include "pos_v3/database/pos_database.h"
#include "pos_v3/models/pos_payment_entry.h"
#include "pos_v3/models/pos_shift_gate.h"
#include "pos_v3/models/pos_submit_payment_entry_input_model.h"
#include "pos_v3/models/pos_transaction.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>

class POSPaymentEntryDAO;
class POSTransactionDAO;

// A payment entry the till records under its local id, with the request that sends it.
struct POSPaymentEntrySend
{
    // The request as it first went; its local id names the entry.
    POSSubmitPaymentEntryInputModel input;
    POSPaymentEntry entry;
    // The entry's row once it is written.
    std::optional<qint64> dbPaymentEntryId;
    bool isSent = false;
};

// A payment entry as the till holds it, or why its shift kept it out.
struct POSRecordedPaymentEntry
{
    POSShiftWrite write;
    POSPaymentEntrySend held;
};

// The receipt of a payment entry the service took when no screen waited for its answer.
struct POSWaitingReceipt
{
    QString localId;
    // The service's HTML.
    QString receipt;
};

// Sales and returns stored at the till until the service has them, and the till's payment entries.
// Titles of the ids it stores are kept under the language the repository was made with.
class POSTransactionRepository
{
public:
    // How many stored sales one sync request sends.
    static constexpr int syncBatchSize = 5;

    POSTransactionRepository(std::shared_ptr<POSDatabase> database, QString languageKey);

    // Stores the whole sale in one database transaction: header with its offline id, lines, payments,
    // sold serials marked delivered and the stock of its batches and items lowered (a return makes its
    // serials available and raises the stock). Serials of items and batches missing from the local catalogue are
    // left alone and logged. On true the sale's posTransactionId holds the offline id. Any failure
    // leaves nothing of the sale and reaches the caller; a sale without the ids, titles, type and
    // lines it must carry is refused (std::invalid_argument) before anything is written. Nothing is
    // written into a shift closed on the till or whose close went unanswered: the answer says which.
    // The sale is written to when the task ends, so it must outlive the task.
    QCoro::Task<POSShiftWrite> createTransaction(POSTransaction &transaction);
    // Takes back a sale or return the service refused outright. It is marked failed first, so should
    // the rest fail a force-online one is still counted and sent nowhere; then its rows go and what it
    // did to serials, batches and item stock is undone, in one database transaction. False when no
    // record with this id is stored unsent.
    QCoro::Task<bool> takeBackRefusedTransaction(QString transactionId, QDateTime time);
    // The shift's force-online sales or returns of that type and customer whose answer never came.
    QCoro::Task<QList<POSTransaction>> getUnsentForceOnlineTransactions(QString shiftId, QString transactionType, QString customerId);

    QCoro::Task<QList<POSTransaction>> getNeverSyncedOfflineTransactions();
    QCoro::Task<QList<POSTransaction>> getFailedOfflineTransactions();
    QCoro::Task<std::optional<qint64>> getUnsyncedOfflineTransactionCount();
    // Per customer id, what the sales not yet received by the service leave unpaid.
    QCoro::Task<QHash<QString, double>> getQueuedUnpaidByCustomer();
    // Marking an id that is not stored changes nothing.
    QCoro::Task<> setTransactionAsSynced(QString transactionId, QDateTime time);
    QCoro::Task<> setTransactionAsFailed(QString transactionId, QDateTime time);
    // Read before a sale is sent again: another path may have delivered it meanwhile.
    QCoro::Task<bool> isTransactionSynced(QString transactionId);

    QCoro::Task<QList<POSTransaction>> getSyncedShiftTransactions(QString shiftId);
    // Every stored sale and return of the shift, whether the service has it yet or not; a
    // force-online one the service refused is no sale made and is left out.
    QCoro::Task<QList<POSTransaction>> getShiftTransactions(QString shiftId);
    // The shift's sales and returns still to reach the service, the refused force-online ones left out.
    QCoro::Task<qint64> getUnsyncedShiftTransactionCount(QString shiftId);
    // The shift's offline sales the service refused or failed on, which the sync sends again.
    QCoro::Task<qint64> getFailedShiftTransactionCount(QString shiftId);

    // The stored entry's key, none when it cannot be read back.
    QCoro::Task<std::optional<qint64>> addPaymentEntry(const POSPaymentEntry &entry);
    // Writes the entry's row and what is still to send of it in one database transaction, under its
    // local id, before it goes. A local id the till holds already writes nothing: the answer is the
    // entry as held, which goes again as it first went. A new entry is kept out of a shift closed on
    // the till or whose close went unanswered, as a sale is.
    QCoro::Task<POSRecordedPaymentEntry> recordPaymentEntry(QString userId, POSPaymentEntrySend send);
    // With a receipt no screen heard, that receipt is kept for printing in the same database transaction.
    QCoro::Task<> setPaymentEntryAsSent(QString localId, std::optional<QString> unheardReceipt = std::nullopt);
    // The service refused it: the entry's row and its local id go, in one database transaction.
    QCoro::Task<> takeBackRefusedPaymentEntry(QString localId);
    // The user's entries not yet known to be at the service, in the order they were recorded.
    QCoro::Task<QList<POSPaymentEntrySend>> getUnsentPaymentEntries(QString userId);
    // Entries an earlier version kept beside the store, written in one database transaction as
    // recordPaymentEntry writes each. An entry keeps the row that version wrote for it: the one it
    // names, else one of exactly its fields that no local id holds.
    QCoro::Task<> movePaymentEntriesIn(QString userId, QList<POSPaymentEntrySend> sends);
    QCoro::Task<QList<POSPaymentEntry>> getShiftPaymentEntries(QString shiftId);
    // The receipts kept of the user's entries that no screen printed, in the order they were kept.
    QCoro::Task<QList<POSWaitingReceipt>> getWaitingReceipts(QString userId);
    QCoro::Task<> setReceiptPrinted(QString localId);

    [[nodiscard]] const QString &languageKey() const { return m_languageKey; }

private:
    LoggerWithTag m_logger = makeLogger(QStringLiteral("POS Transaction Repository"));
    std::shared_ptr<POSDatabase> m_database;
    POSTransactionDAO &m_transactionDAO;
    POSPaymentEntryDAO &m_paymentEntryDAO;
    QString m_languageKey;
};
