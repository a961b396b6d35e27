/*
 * Stores and reads the payment rows of a sale, each operation in two forms: a static one that
 * works on a connection the caller already holds, so it can join that caller's transaction, and a
 * coroutine that hands the same static call to the database's run.
 */
#include "pos_payment_dao.h"

qint64 POSPaymentDAO::insert(SqlConnection &connection, const POSPaymentEntity &row)
{
    return connection.insert(row);
}

QCoro::Task<qint64> POSPaymentDAO::insert(POSPaymentEntity row)
{
    return database().run([row](SqlConnection &connection) { return insert(connection, row); });
}

std::vector<POSPaymentEntity> POSPaymentDAO::getPaymentsByTransactionId(SqlConnection &connection,
                                                                        qint64 dbTransactionId)
{
    return connection.query<POSPaymentEntity>(
        QStringLiteral("SELECT * FROM POSPaymentEntity WHERE dbTransactionId = ?1"), {dbTransactionId});
}

QCoro::Task<std::vector<POSPaymentEntity>> POSPaymentDAO::getPaymentsByTransactionId(qint64 dbTransactionId)
{
    return database().run([dbTransactionId](SqlConnection &connection) {
        return getPaymentsByTransactionId(connection, dbTransactionId);
    });
}
