#pragma once

#include "pos_v3/database/entities/pos_shift_entity.h"
#include "pos_v3/database/pos_dao.h"
#include "pos_v3/models/pos_shift_gate.h"

// Shifts opened on this till.
class POSShiftDAO : public POSDao
{
public:
    using POSDao::POSDao;

    static qint64 addShift(SqlConnection &connection, const POSShiftEntity &row);
    QCoro::Task<qint64> addShift(POSShiftEntity row);
    // In no defined order.
    QCoro::Task<std::vector<POSShiftEntity>> getOpenShifts(QString userId);
    // Also forgets what the till kept of its closes.
    QCoro::Task<> setShiftAsClosed(QString shiftId);
    // How many rows of that shift id are closed.
    QCoro::Task<std::optional<qint64>> countClosed(QString shiftId);

    // The shifts whose close may have reached the service without its answer reaching the till, and
    // those of them the cashier, shown a later refusal, kept open, in tables of the till's own beside
    // the file format's: created at every open where missing.
    static void ensureCloseTables(SqlConnection &connection);
    // Whether a new record may go into the shift, read inside the transaction that writes it.
    static POSShiftGate gateOf(SqlConnection &connection, const QString &shiftId);
    // Written before a close goes, so that a stop while it is out leaves the shift held as maybe
    // closed; answers the marks as they were before.
    QCoro::Task<POSCloseMarks> beginClose(QString shiftId);
    // The close's answer was heard and leaves the shift as it was before the close began.
    QCoro::Task<> restoreClose(QString shiftId, POSCloseMarks before);
    // A refusal after a lost close: the cashier keeps the shift open and records into it again,
    // while the lost close is still remembered for the next refusal.
    QCoro::Task<> keepOpen(QString shiftId);
    QCoro::Task<std::optional<qint64>> countUnansweredCloses(QString shiftId);
};
