#pragma once

#include "pos_v3/database/entities/pos_shift_entity.h"
#include "pos_v3/database/pos_dao.h"

// Shifts opened on this till.
class POSShiftDAO : public POSDao
{
public:
    using POSDao::POSDao;

    static qint64 addShift(SqlConnection &connection, const POSShiftEntity &row);
    QCoro::Task<qint64> addShift(POSShiftEntity row);
    // In no defined order.
    QCoro::Task<std::vector<POSShiftEntity>> getOpenShifts(QString userId);
    QCoro::Task<> setShiftAsClosed(QString shiftId);
    // How many rows of that shift id are closed.
    QCoro::Task<std::optional<qint64>> countClosed(QString shiftId);
};
