#include "pos_database_migration.h"

#include "pos_schema.h"
#include "sql_connection.h"

#include <stdexcept>

void POSDatabaseMigration::upgrade(SqlConnection &, int)
{
    throw std::runtime_error("There is no migration supplied to update the database to the current version. Aborting the migration.");
}
