/*
 * Writes, finds and deletes payment entry rows, and matches an entry against the recorded sends so
 * that a row one of them holds is not picked again. The calls that take a connection work inside
 * the caller's transaction, while the coroutines go through the base class's helpers.
 */
#include "pos_payment_entry_dao.h"

QCoro::Task<qint64> POSPaymentEntryDAO::insert(POSPaymentEntryEntity row)
{
    return POSDao::insert(std::move(row));
}

qint64 POSPaymentEntryDAO::insert(SqlConnection &connection, const POSPaymentEntryEntity &row)
{
    return connection.insert(row);
}

QCoro::Task<std::vector<POSPaymentEntryEntity>> POSPaymentEntryDAO::getShiftPaymentEntries(QString shiftId)
{
    return query<POSPaymentEntryEntity>(QStringLiteral("SELECT * FROM POSPaymentEntryEntity WHERE shiftId = ?1"),
                                        {shiftId});
}

QCoro::Task<std::optional<POSPaymentEntryEntity>> POSPaymentEntryDAO::getPaymentEntryById(qint64 dbPaymentEntryId)
{
    return queryOne<POSPaymentEntryEntity>(
        QStringLiteral("SELECT * FROM POSPaymentEntryEntity WHERE dbPaymentEntryId = ?1"), {dbPaymentEntryId});
}

std::optional<POSPaymentEntryEntity> POSPaymentEntryDAO::getPaymentEntryById(SqlConnection &connection, qint64 dbPaymentEntryId)
{
    return connection.queryOne<POSPaymentEntryEntity>(QStringLiteral("SELECT * FROM POSPaymentEntryEntity WHERE dbPaymentEntryId = ?1"),
                                                      {dbPaymentEntryId});
}

std::optional<POSPaymentEntryEntity> POSPaymentEntryDAO::findUnheldPaymentEntry(SqlConnection &connection, const POSPaymentEntryEntity &row)
{
    // Equal entries can be stored more than once, so NOT EXISTS drops the rows a send points to
    // and the lowest dbPaymentEntryId of the rest wins. With identical rows 4 and 5 and a send
    // holding 4, the result is 5; once 5 is held too, it is empty. A NULL in a compared column
    // never matches.
    return connection.queryOne<POSPaymentEntryEntity>(
        QStringLiteral("SELECT * FROM POSPaymentEntryEntity AS e WHERE shiftId = ?1 AND userId = ?2 AND customerId = ?3 "
                       "AND currency = ?4 AND mode = ?5 AND modeOfPayment = ?6 AND amount = ?7 AND timestamp = ?8 "
                       "AND NOT EXISTS (SELECT 1 FROM vendora_payment_entry_sends AS s WHERE s.dbPaymentEntryId = e.dbPaymentEntryId) "
                       "ORDER BY dbPaymentEntryId LIMIT 1"),
        {row.shiftId, row.userId, row.customerId, row.currency, row.mode, row.modeOfPayment, row.amount, row.timestamp});
}

void POSPaymentEntryDAO::deletePaymentEntry(SqlConnection &connection, qint64 dbPaymentEntryId)
{
    connection.execute(QStringLiteral("DELETE FROM POSPaymentEntryEntity WHERE dbPaymentEntryId = ?1"), {dbPaymentEntryId});
}
