#pragma once

#include "pos_v3/database/entities/pos_transaction_entity.h"
#include "pos_v3/database/pos_dao.h"

#include <QHash>

// Stored sales and returns: their offline ids, the unsent queues and the sync marks.
class POSTransactionDAO : public POSDao
{
public:
    using POSDao::POSDao;

    static qint64 insert(SqlConnection &connection, const POSTransactionEntity &row);

    // Inserts the row and gives it its offline id, both in one database transaction; the row then
    // carries its new key and id.
    static qint64 createTransaction(SqlConnection &connection, POSTransactionEntity &row);
    static void setTransactionId(SqlConnection &connection, const QString &transactionId, qint64 dbTransactionId);

    static std::optional<POSTransactionEntity> getTransactionById(SqlConnection &connection, qint64 dbTransactionId);
    QCoro::Task<std::optional<POSTransactionEntity>> getTransactionById(qint64 dbTransactionId);

    static std::vector<POSTransactionEntity> getNeverSyncedOfflineTransactions(SqlConnection &connection, int limit);
    static std::vector<POSTransactionEntity> getFailedOfflineTransactions(SqlConnection &connection, int limit);
    static std::vector<POSTransactionEntity> getSyncedShiftTransactions(SqlConnection &connection,
                                                                        const QString &shiftId);
    // Every stored sale and return of the shift, sent or not, but for those the service refused
    // under force-online (hasFailed): no money changed hands for them.
    static std::vector<POSTransactionEntity> getShiftTransactions(SqlConnection &connection, const QString &shiftId);
    // The sale or return with that offline id while the service does not have it; none else.
    static std::optional<POSTransactionEntity> getUnsyncedTransaction(SqlConnection &connection, const QString &transactionId);
    // The shift's force-online records of that type and customer whose answer never came, oldest first.
    static std::vector<POSTransactionEntity> getUnsentForceOnlineTransactions(SqlConnection &connection, const QString &shiftId,
                                                                              const QString &transactionType, const QString &customerId);
    // Marks failed what the service refused, unless it has the record by now.
    static void markRefused(SqlConnection &connection, const QString &lastSync, const QString &transactionId);
    // Its payments and lines with it.
    static void deleteTransaction(SqlConnection &connection, qint64 dbTransactionId);
    // Those still to reach the service; a refused force-online one never will.
    QCoro::Task<std::optional<qint64>> getUnsyncedShiftTransactionCount(QString shiftId);
    // The offline ones the sync tries again.
    QCoro::Task<std::optional<qint64>> getFailedShiftTransactionCount(QString shiftId);
    // 1 when the service has the sale, 0 when not, none when no such sale is stored.
    QCoro::Task<std::optional<qint64>> getSyncedFlag(QString transactionId);

    // Queued and failed together, those made under forced online mode too, but for ones the service refused.
    QCoro::Task<std::optional<qint64>> getUnsyncedOfflineTransactionCount();

    // Per customer, what the sales the service has not received leave unpaid: each sale's total less
    // its payments net of change, never below 0. Returns and refused sales are left out.
    QCoro::Task<QHash<QString, double>> getQueuedUnpaidByCustomer();

    QCoro::Task<> setTransactionAsSynced(QString lastSync, QString transactionId);
    QCoro::Task<> setTransactionAsFailed(QString lastSync, QString transactionId);
};
