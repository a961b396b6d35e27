#pragma once

#include "sql_connection.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>
#include <vector>

// "?first,?first+1,...": one numbered placeholder per bound value; empty for none.
inline QString numberedPlaceholders(qsizetype count, int first)
{
    QStringList placeholders;
    for (qsizetype i = 0; i < count; ++i)
        placeholders << QLatin1Char('?') + QString::number(first + i);
    return placeholders.join(QLatin1Char(','));
}

// What a list upsert does when two stored rows share a business key.
enum class StoredDuplicates { FirstWins, Fail };

// Upserts a list by business key inside the caller's transaction. Keyed names the column the stored
// rows are fetched by (lookupColumn(), lookupValue) and the full key that tells rows apart (keyOf).
// The stored rows of the whole list are read with one statement, the values bound as one JSON array,
// because most of these tables carry no index on their key: a lookup per row would scan the table
// once per row. Rows are then written in list order; a later row with the key of an earlier one
// rewrites it, keeping its key; a stored row that already holds every value is left as it is.
template<SqlEntity Entity, typename Keyed>
void upsertList(SqlConnection &connection, std::vector<Entity> &rows, StoredDuplicates duplicates)
{
    if (rows.empty())
        return;
    QJsonArray lookupValues;
    QSet<QString> seen;
    for (const Entity &row : rows) {
        const QString value = Keyed::lookupValue(row);
        if (!seen.contains(value)) {
            seen.insert(value);
            lookupValues.append(value);
        }
    }
    const auto storedRows = connection.query<Entity>(
        QStringLiteral("SELECT * FROM `%1` WHERE `%2` IN (SELECT value FROM json_each(?1))")
            .arg(QLatin1String(Entity::tableName), Keyed::lookupColumn()),
        {QString::fromUtf8(QJsonDocument(lookupValues).toJson(QJsonDocument::Compact))});

    QHash<QString, Entity> stored;
    for (const Entity &row : storedRows) {
        const QString key = Keyed::keyOf(row);
        if (!stored.contains(key))
            stored.insert(key, row);
        else if (duplicates == StoredDuplicates::Fail)
            throw std::runtime_error(std::string("More than one stored row of ") + Entity::tableName
                                     + " has the key " + key.toStdString() + ".");
    }

    const bool keyedByRowId = Entity::keyColumns() == QStringList{QStringLiteral("dbId")};
    for (Entity &row : rows) {
        const QString key = Keyed::keyOf(row);
        const auto found = stored.find(key);
        if (found == stored.end()) {
            const qint64 rowId = connection.insert(row);
            if constexpr (requires { row.dbId = rowId; }) {
                if (keyedByRowId)
                    row.dbId = rowId;
            }
            stored.insert(key, row);
            continue;
        }
        if constexpr (requires { row.dbId = found->dbId; })
            row.dbId = found->dbId;
        // A download of an unchanged catalogue rewrites nothing: the same values need no write.
        if (!sameRow(row, *found))
            connection.update(row);
        *found = row;
    }
}
