#pragma once

#include <QMap>
#include <QString>

class SqlConnection;

// Rows of the till that the new schema could not take, counted per table.
using POSUpgradeLosses = QMap<QString, qint64>;

// Brings a file of an older schema version (1 to 14) to exactly the schema of a new file, inside the
// caller's transaction and with foreign keys off (they are checked before the commit). The rows that
// only the till holds (sales with their lines and payments, payment entries, shifts with their
// amounts, titles) are kept; master data and its download cursors are emptied, to be downloaded again.
// A till row the new schema refuses (a NULL where a value is now required, a payment of a missing
// sale) is left out and counted, so one bad row never keeps the till from opening.
namespace POSDatabaseMigration {

POSUpgradeLosses upgrade(SqlConnection &connection, int fromVersion);

} // namespace POSDatabaseMigration
