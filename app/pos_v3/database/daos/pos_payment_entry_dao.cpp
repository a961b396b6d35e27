#include "pos_payment_entry_dao.h"

QCoro::Task<qint64> POSPaymentEntryDAO::insert(POSPaymentEntryEntity row)
{
    return POSDao::insert(std::move(row));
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

QCoro::Task<int> POSPaymentEntryDAO::deletePaymentEntry(qint64 dbPaymentEntryId)
{
    return execute(QStringLiteral("DELETE FROM POSPaymentEntryEntity WHERE dbPaymentEntryId = ?1"), {dbPaymentEntryId});
}
