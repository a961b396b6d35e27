#pragma once

#include "pos_v3/database/entities/pos_payment_entry_entity.h"
#include "pos_v3/database/pos_dao.h"

// Payment entries made at the till, kept for the shift's closing.
class POSPaymentEntryDAO : public POSDao
{
public:
    using POSDao::POSDao;

    QCoro::Task<qint64> insert(POSPaymentEntryEntity row);
    static qint64 insert(SqlConnection &connection, const POSPaymentEntryEntity &row);
    QCoro::Task<std::vector<POSPaymentEntryEntity>> getShiftPaymentEntries(QString shiftId);
    QCoro::Task<std::optional<POSPaymentEntryEntity>> getPaymentEntryById(qint64 dbPaymentEntryId);
    static std::optional<POSPaymentEntryEntity> getPaymentEntryById(SqlConnection &connection, qint64 dbPaymentEntryId);
    // The first row holding exactly these fields that no recorded send holds yet.
    static std::optional<POSPaymentEntryEntity> findUnheldPaymentEntry(SqlConnection &connection, const POSPaymentEntryEntity &row);
    static void deletePaymentEntry(SqlConnection &connection, qint64 dbPaymentEntryId);
};
