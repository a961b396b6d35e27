#pragma once

class SqlConnection;

// Brings a file of an older schema version to the version-15 schema, inside the caller's transaction.
namespace POSDatabaseMigration {

void upgrade(SqlConnection &connection, int fromVersion);

} // namespace POSDatabaseMigration
