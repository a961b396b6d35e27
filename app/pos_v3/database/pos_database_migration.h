#pragma once

class SqlConnection;

// Brings a file of an older schema version (1 to 14) to exactly the schema of a new file, inside the
// caller's transaction and with foreign keys off (they are checked before the commit). The rows that
// only the till holds (sales with their lines and payments, payment entries, shifts with their
// amounts, titles) are kept; master data and its download cursors are emptied, to be downloaded again.
namespace POSDatabaseMigration {

void upgrade(SqlConnection &connection, int fromVersion);

} // namespace POSDatabaseMigration
