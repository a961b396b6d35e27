/*
 * Stores and reads the amounts of a shift by its dbShiftId; the coroutine insert copies the row
 * into its lambda and calls the static one, which also serves callers holding a connection.
 */
#include "pos_shift_amount_dao.h"

qint64 POSShiftAmountDAO::insert(SqlConnection &connection, const POSShiftAmountEntity &row)
{
    return connection.insert(row);
}

QCoro::Task<qint64> POSShiftAmountDAO::insert(POSShiftAmountEntity row)
{
    return database().run([row](SqlConnection &connection) { return insert(connection, row); });
}

QCoro::Task<std::vector<POSShiftAmountEntity>> POSShiftAmountDAO::getAmountsByShiftId(qint64 dbShiftId)
{
    return query<POSShiftAmountEntity>(QStringLiteral("SELECT * FROM POSShiftAmountEntity WHERE dbShiftId = ?1"),
                                       {dbShiftId});
}
