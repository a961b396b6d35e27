/*
 * Keeps shifts, and two tables of marks that tell whether a close may have gone through unheard.
 * beginClose sets the unanswered mark, clears the kept-open one and returns both as they were.
 * After it, setShiftAsClosed settles the close, restoreClose puts the old marks back, or keepOpen
 * lets recording go on. gateOf weighs the closed flag and both tables to tell if a shift takes new
 * records.
 */
#include "pos_shift_dao.h"

qint64 POSShiftDAO::addShift(SqlConnection &connection, const POSShiftEntity &row)
{
    return connection.insert(row);
}

QCoro::Task<qint64> POSShiftDAO::addShift(POSShiftEntity row)
{
    return database().run([row](SqlConnection &connection) { return addShift(connection, row); });
}

QCoro::Task<std::vector<POSShiftEntity>> POSShiftDAO::getOpenShifts(QString userId)
{
    return query<POSShiftEntity>(QStringLiteral("SELECT * FROM POSShiftEntity WHERE userId = ?1 AND isClosed = 0"),
                                 {userId});
}

QCoro::Task<> POSShiftDAO::setShiftAsClosed(QString shiftId)
{
    // One transaction, so a stop between the statements cannot leave a closed shift with marks of
    // an unsettled close.
    return database().transaction([shiftId](SqlConnection &connection) {
        connection.execute(QStringLiteral("UPDATE POSShiftEntity SET isClosed = 1 WHERE shiftId = ?1"), {shiftId});
        connection.execute(QStringLiteral("DELETE FROM vendora_unanswered_closes WHERE shiftId = ?1"), {shiftId});
        connection.execute(QStringLiteral("DELETE FROM vendora_closes_kept_open WHERE shiftId = ?1"), {shiftId});
    });
}

QCoro::Task<std::optional<qint64>> POSShiftDAO::countClosed(QString shiftId)
{
    return queryInteger(QStringLiteral("SELECT COUNT(*) AS count FROM POSShiftEntity WHERE shiftId = ?1 AND isClosed <> 0"), {shiftId});
}

void POSShiftDAO::ensureCloseTables(SqlConnection &connection)
{
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS vendora_unanswered_closes (shiftId TEXT NOT NULL PRIMARY KEY)"));
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS vendora_closes_kept_open (shiftId TEXT NOT NULL PRIMARY KEY)"));
}

POSShiftGate POSShiftDAO::gateOf(SqlConnection &connection, const QString &shiftId)
{
    // The closed flag is tested first and outweighs the marks.
    if (connection.queryInteger(QStringLiteral("SELECT COUNT(*) FROM POSShiftEntity WHERE shiftId = ?1 AND isClosed <> 0"), {shiftId})
            .value_or(0)
        > 0)
        return POSShiftGate::Closed;
    // Only an unanswered close without a kept-open mark holds the shift: a shift in both tables
    // counts 0 and is Open, one in the first alone counts 1 and is MayBeClosed. NOT IN relies on
    // shiftId being NOT NULL, as a single NULL in the list would keep it from ever being true.
    const qint64 unsettled =
        connection
            .queryInteger(QStringLiteral("SELECT COUNT(*) FROM vendora_unanswered_closes WHERE shiftId = ?1 "
                                         "AND shiftId NOT IN (SELECT shiftId FROM vendora_closes_kept_open)"),
                          {shiftId})
            .value_or(0);
    return unsettled > 0 ? POSShiftGate::MayBeClosed : POSShiftGate::Open;
}

QCoro::Task<POSCloseMarks> POSShiftDAO::beginClose(QString shiftId)
{
    return database().transaction([shiftId](SqlConnection &connection) {
        // Read before the writes below, or the marks returned would be those this call sets.
        const POSCloseMarks before{
            connection.queryInteger(QStringLiteral("SELECT COUNT(*) FROM vendora_unanswered_closes WHERE shiftId = ?1"), {shiftId}).value_or(0) > 0,
            connection.queryInteger(QStringLiteral("SELECT COUNT(*) FROM vendora_closes_kept_open WHERE shiftId = ?1"), {shiftId}).value_or(0) > 0};
        connection.execute(QStringLiteral("INSERT OR IGNORE INTO vendora_unanswered_closes (shiftId) VALUES (?1)"), {shiftId});
        // The cashier's earlier choice covers an earlier close; left in place, it would make
        // gateOf answer Open while this one is out.
        connection.execute(QStringLiteral("DELETE FROM vendora_closes_kept_open WHERE shiftId = ?1"), {shiftId});
        return before;
    });
}

QCoro::Task<> POSShiftDAO::restoreClose(QString shiftId, POSCloseMarks before)
{
    return database().transaction([shiftId, before](SqlConnection &connection) {
        // An unanswered mark that was there before belongs to an earlier close and stays. From
        // both marks set, beginClose leaves only unanswered, and this adds kept-open again, so
        // gateOf is back to Open.
        if (!before.unanswered)
            connection.execute(QStringLiteral("DELETE FROM vendora_unanswered_closes WHERE shiftId = ?1"), {shiftId});
        if (before.keptOpen)
            connection.execute(QStringLiteral("INSERT OR IGNORE INTO vendora_closes_kept_open (shiftId) VALUES (?1)"), {shiftId});
        else
            connection.execute(QStringLiteral("DELETE FROM vendora_closes_kept_open WHERE shiftId = ?1"), {shiftId});
    });
}

QCoro::Task<> POSShiftDAO::keepOpen(QString shiftId)
{
    return database().run([shiftId](SqlConnection &connection) {
        connection.execute(QStringLiteral("INSERT OR IGNORE INTO vendora_closes_kept_open (shiftId) VALUES (?1)"), {shiftId});
    });
}

QCoro::Task<std::optional<qint64>> POSShiftDAO::countUnansweredCloses(QString shiftId)
{
    return queryInteger(QStringLiteral("SELECT COUNT(*) AS count FROM vendora_unanswered_closes WHERE shiftId = ?1"), {shiftId});
}
