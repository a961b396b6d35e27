#pragma once

#include "sql_connection.h"

#include <QString>
#include <QStringList>

// "?first,?first+1,...": one numbered placeholder per bound value; empty for none.
inline QString numberedPlaceholders(qsizetype count, int first)
{
    QStringList placeholders;
    for (qsizetype i = 0; i < count; ++i)
        placeholders << QLatin1Char('?') + QString::number(first + i);
    return placeholders.join(QLatin1Char(','));
}

// Writes a row over the one its business key finds, keeping that row's dbId, or inserts it.
// Runs on the worker, inside the caller's transaction.
template<SqlEntity Entity>
void upsertByKey(SqlConnection &connection, Entity row, const QString &lookupSql, const SqlParams &key)
{
    if (const auto stored = connection.queryOne<Entity>(lookupSql, key)) {
        row.dbId = stored->dbId;
        connection.update(row);
    } else {
        connection.insert(row);
    }
}
