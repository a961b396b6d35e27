#pragma once

#include <QString>
#include <QStringList>

class SqlConnection;

// The version-15 schema of a new file: 48 tables, 25 indexes and the item view, in creation order.
namespace POSSchema {

QStringList tableStatements();
QStringList indexStatements();
QString viewStatement();

// Runs every statement in order; the first failing one ends the creation with its error.
void create(SqlConnection &connection);

} // namespace POSSchema
