#pragma once

#include "pos_v3/database/entities/pos_payment_entry_entity.h"
#include "pos_v3/database/pos_dao.h"

// Payment entries made at the till, kept for the shift's closing.
class POSPaymentEntryDAO : public POSDao
{
public:
    using POSDao::POSDao;

    QCoro::Task<qint64> insert(POSPaymentEntryEntity row);
    QCoro::Task<std::vector<POSPaymentEntryEntity>> getShiftPaymentEntries(QString shiftId);
    QCoro::Task<std::optional<POSPaymentEntryEntity>> getPaymentEntryById(qint64 dbPaymentEntryId);
    QCoro::Task<int> deletePaymentEntry(qint64 dbPaymentEntryId);
};
