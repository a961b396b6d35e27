/*
 * Stores sales and returns and follows their way to the service by the flags isSynced, hasFailed
 * and forceOnline. createTransaction inserts a row and then gives it an id built from its row
 * number. The getters pick rows waiting for a first or a further attempt, and
 * setTransactionAsSynced, setTransactionAsFailed or markRefused records the outcome. A
 * forced-online row that failed stays stored but is left out of getShiftTransactions, the counts
 * and the unpaid sums.
 */
#include "pos_transaction_dao.h"

#include "pos_v3/database/offline_transaction_id.h"

namespace {

// A force-online sale or return the service refused outright is no sale made: the shift leaves it out.
const QString notRefused = QStringLiteral("(forceOnline = 0 OR hasFailed IS NOT 1)");

// One result row of the grouped query in getQueuedUnpaidByCustomer; the names in columns() must
// agree with the aliases of its SELECT.
struct QueuedUnpaidRow
{
    QString customerId;
    double unpaid = 0;

    static constexpr const char *tableName = "POSTransactionEntity";
    static auto columns()
    {
        return std::make_tuple(column("customerId", &QueuedUnpaidRow::customerId), column("unpaid", &QueuedUnpaidRow::unpaid));
    }
};

} // namespace

qint64 POSTransactionDAO::insert(SqlConnection &connection, const POSTransactionEntity &row)
{
    return connection.insert(row);
}

qint64 POSTransactionDAO::createTransaction(SqlConnection &connection, POSTransactionEntity &row)
{
    // The id contains the row number, which exists only after the insert. Insert and update
    // therefore share a transaction, so that no row is committed without its final id. The
    // caller's row receives both ids and need not be read back.
    return connection.transaction([&row](SqlConnection &inTransaction) {
        const qint64 dbTransactionId = insert(inTransaction, row);
        const QString transactionId = makeOfflineTransactionId(row.deviceName, row.deviceId, row.timestamp,
                                                               dbTransactionId);
        setTransactionId(inTransaction, transactionId, dbTransactionId);
        row.dbTransactionId = dbTransactionId;
        row.transactionId = transactionId;
        return dbTransactionId;
    });
}

void POSTransactionDAO::setTransactionId(SqlConnection &connection, const QString &transactionId,
                                         qint64 dbTransactionId)
{
    connection.execute(QStringLiteral("UPDATE POSTransactionEntity SET transactionId = ?1 WHERE dbTransactionId = ?2"),
                       {transactionId, dbTransactionId});
}

std::optional<POSTransactionEntity> POSTransactionDAO::getTransactionById(SqlConnection &connection,
                                                                          qint64 dbTransactionId)
{
    return connection.queryOne<POSTransactionEntity>(
        QStringLiteral("SELECT * FROM POSTransactionEntity WHERE dbTransactionId = ?1"), {dbTransactionId});
}

QCoro::Task<std::optional<POSTransactionEntity>> POSTransactionDAO::getTransactionById(qint64 dbTransactionId)
{
    return database().run(
        [dbTransactionId](SqlConnection &connection) { return getTransactionById(connection, dbTransactionId); });
}

std::vector<POSTransactionEntity> POSTransactionDAO::getNeverSyncedOfflineTransactions(SqlConnection &connection,
                                                                                       int limit)
{
    // Rows that failed once are left to getFailedOfflineTransactions, so they cannot use up the
    // limit ahead of new ones. Forced-online rows are included, and no order is promised.
    return connection.query<POSTransactionEntity>(
        QStringLiteral("SELECT * FROM POSTransactionEntity WHERE isSynced = 0 AND hasFailed = 0 LIMIT ?1"),
        {limit});
}

std::vector<POSTransactionEntity> POSTransactionDAO::getFailedOfflineTransactions(SqlConnection &connection, int limit)
{
    // With limit 2 and stamps 10:00, 10:05 and 10:10, the first two are taken; their new stamps
    // then put the third in front. This needs stamps whose stored form sorts in time order. Equal
    // stamps fall back to the order of insertion.
    return connection.query<POSTransactionEntity>(
        // The longest waiting first: each attempt stamps lastSync, so refused sales take turns with the rest.
        QStringLiteral("SELECT * FROM POSTransactionEntity WHERE isSynced = 0 AND forceOnline = 0 AND hasFailed = 1 "
                       "ORDER BY lastSync, dbTransactionId LIMIT ?1"),
        {limit});
}

std::vector<POSTransactionEntity> POSTransactionDAO::getSyncedShiftTransactions(SqlConnection &connection,
                                                                                const QString &shiftId)
{
    return connection.query<POSTransactionEntity>(
        QStringLiteral("SELECT * FROM POSTransactionEntity WHERE isSynced = 1 AND shiftId = ?1"), {shiftId});
}

std::vector<POSTransactionEntity> POSTransactionDAO::getShiftTransactions(SqlConnection &connection, const QString &shiftId)
{
    // The brackets inside notRefused matter here: without them its OR would let in rows of other
    // shifts. IS NOT 1 also accepts a NULL hasFailed.
    return connection.query<POSTransactionEntity>(QStringLiteral("SELECT * FROM POSTransactionEntity WHERE shiftId = ?1 AND ") + notRefused,
                                                  {shiftId});
}

std::optional<POSTransactionEntity> POSTransactionDAO::getUnsyncedTransaction(SqlConnection &connection, const QString &transactionId)
{
    return connection.queryOne<POSTransactionEntity>(
        QStringLiteral("SELECT * FROM POSTransactionEntity WHERE transactionId = ?1 AND isSynced = 0"), {transactionId});
}

std::vector<POSTransactionEntity> POSTransactionDAO::getUnsentForceOnlineTransactions(SqlConnection &connection, const QString &shiftId,
                                                                                      const QString &transactionType,
                                                                                      const QString &customerId)
{
    // What remains are forced-online rows with no outcome recorded, neither synced nor failed,
    // oldest first.
    return connection.query<POSTransactionEntity>(
        QStringLiteral("SELECT * FROM POSTransactionEntity WHERE shiftId = ?1 AND transactionType = ?2 AND customerId = ?3 "
                       "AND forceOnline = 1 AND isSynced = 0 AND hasFailed = 0 ORDER BY dbTransactionId"),
        {shiftId, transactionType, customerId});
}

void POSTransactionDAO::markRefused(SqlConnection &connection, const QString &lastSync, const QString &transactionId)
{
    // The isSynced test keeps a late refusal from marking a sale that has been synced in the
    // meantime.
    connection.execute(QStringLiteral("UPDATE POSTransactionEntity SET hasFailed = 1, lastSync = ?1 WHERE transactionId = ?2 AND isSynced = 0"),
                       {lastSync, transactionId});
}

void POSTransactionDAO::deleteTransaction(SqlConnection &connection, qint64 dbTransactionId)
{
    // The rows that refer to the sale go before the sale itself, an order foreign keys would also
    // accept. These are three separate statements, so the caller's transaction is what makes them
    // all or nothing.
    for (const char *table : {"POSPaymentEntity", "POSTransactionItemEntity", "POSTransactionEntity"})
        connection.execute(QStringLiteral("DELETE FROM %1 WHERE dbTransactionId = ?1").arg(QLatin1String(table)), {dbTransactionId});
}

QCoro::Task<std::optional<qint64>> POSTransactionDAO::getUnsyncedShiftTransactionCount(QString shiftId)
{
    // A failed sale that was not forced online still counts, because it stays in the queue for
    // another attempt.
    return queryInteger(
        QStringLiteral("SELECT COUNT(*) AS count FROM POSTransactionEntity WHERE isSynced = 0 AND shiftId = ?1 AND ") + notRefused,
        {shiftId});
}

QCoro::Task<std::optional<qint64>> POSTransactionDAO::getFailedShiftTransactionCount(QString shiftId)
{
    return queryInteger(QStringLiteral("SELECT COUNT(*) AS count FROM POSTransactionEntity "
                                       "WHERE isSynced = 0 AND hasFailed = 1 AND forceOnline = 0 AND shiftId = ?1"),
                        {shiftId});
}

QCoro::Task<std::optional<qint64>> POSTransactionDAO::getSyncedFlag(QString transactionId)
{
    return queryInteger(QStringLiteral("SELECT isSynced FROM POSTransactionEntity WHERE transactionId = ?1"), {transactionId});
}

QCoro::Task<std::optional<qint64>> POSTransactionDAO::getUnsyncedOfflineTransactionCount()
{
    return queryInteger(QStringLiteral("SELECT COUNT(*) AS count FROM POSTransactionEntity WHERE isSynced = 0 AND ") + notRefused);
}

QCoro::Task<> POSTransactionDAO::setTransactionAsSynced(QString lastSync, QString transactionId)
{
    return database().run([lastSync, transactionId](SqlConnection &connection) {
        // Clearing hasFailed matters for forced-online rows: with it still at 1, a synced one
        // would stay excluded by notRefused and be missing from the shift.
        connection.execute(
            QStringLiteral("UPDATE POSTransactionEntity SET isSynced = 1, hasFailed = 0, lastSync = ?1 WHERE transactionId = ?2"),
            {lastSync, transactionId});
    });
}

QCoro::Task<> POSTransactionDAO::setTransactionAsFailed(QString lastSync, QString transactionId)
{
    return database().run([lastSync, transactionId](SqlConnection &connection) {
        // isSynced is left as it is, so a waiting offline sale moves from the never-synced list to
        // the failed one, and its new lastSync sends it behind those waiting longer.
        connection.execute(
            QStringLiteral("UPDATE POSTransactionEntity SET hasFailed = 1, lastSync = ?1 WHERE transactionId = ?2"),
            {lastSync, transactionId});
    });
}

QCoro::Task<QHash<QString, double>> POSTransactionDAO::getQueuedUnpaidByCustomer()
{
    // Each sale owes its total less what was paid net of change, never below 0. A total of 100
    // with 120 paid and 20 change owes 0; with 30 paid and no change it owes 70. Two-argument MAX
    // works per sale, inside the SUM, so an overpaid sale cannot lower what another one owes.
    // COALESCE is for sales with no payment rows, whose inner SUM is NULL and would otherwise drop
    // them from the total.
    const std::vector<QueuedUnpaidRow> rows = co_await query<QueuedUnpaidRow>(QStringLiteral(
        "SELECT t.customerId AS customerId, SUM(MAX(0.0, t.grandTotal - (COALESCE((SELECT SUM(p.paidAmount) "
        "FROM POSPaymentEntity p WHERE p.dbTransactionId = t.dbTransactionId), 0) - t.changeAmount))) AS unpaid "
        "FROM POSTransactionEntity t WHERE t.isSynced = 0 AND lower(t.transactionType) <> 'returns' AND ") + notRefused
        + QStringLiteral(" GROUP BY t.customerId"));
    QHash<QString, double> unpaid;
    // A customer whose queued sales are fully paid is present with 0, while one with no queued
    // sale is absent, so lookups need a default.
    for (const QueuedUnpaidRow &row : rows)
        unpaid.insert(row.customerId, row.unpaid);
    co_return unpaid;
}
