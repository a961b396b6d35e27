#pragma once

#include "pos_v3/database/entities/pos_shift_amount_entity.h"
#include "pos_v3/database/pos_dao.h"

// Opening amounts of stored shifts, one per payment method.
class POSShiftAmountDAO : public POSDao
{
public:
    using POSDao::POSDao;

    static qint64 insert(SqlConnection &connection, const POSShiftAmountEntity &row);
    QCoro::Task<qint64> insert(POSShiftAmountEntity row);
    // In no defined order.
    QCoro::Task<std::vector<POSShiftAmountEntity>> getAmountsByShiftId(qint64 dbShiftId);
};
