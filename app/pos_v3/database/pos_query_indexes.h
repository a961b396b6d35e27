#pragma once

#include <QString>
#include <QStringList>

class SqlConnection;

// Indexes the store's reads and upserts need beyond the 25 of the file format: the file keeps its
// version and schema, so an older app still opens it, and ours are made again wherever they are missing.
namespace POSQueryIndexes {

// Every index of ours starts with it, which tells them apart from the file format's own.
inline const QString namePrefix = QStringLiteral("vendora_");

QStringList statements();

// Creates the missing ones; run at every open, after the schema is in place.
void ensureQueryIndexes(SqlConnection &connection);

} // namespace POSQueryIndexes
