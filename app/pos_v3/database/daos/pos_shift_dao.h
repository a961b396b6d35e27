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
    // Also forgets that a close of it went unanswered.
    QCoro::Task<> setShiftAsClosed(QString shiftId);
    // How many rows of that shift id are closed.
    QCoro::Task<std::optional<qint64>> countClosed(QString shiftId);

    // The shifts whose close may have reached the service without its answer reaching the till, in a
    // table of the till's own beside the file format's: created at every open where missing.
    static void ensureUnansweredClosesTable(SqlConnection &connection);
    QCoro::Task<> markCloseUnanswered(QString shiftId);
    QCoro::Task<std::optional<qint64>> countUnansweredCloses(QString shiftId);
};
