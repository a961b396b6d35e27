#pragma once

#include "pos_v3/database/pos_dao.h"
#include "pos_v3/database/sql_helpers.h"

#include <QStringList>

#include <vector>

// A list that belongs to a profile, keyed in it by one column (Keyed::keyColumn) beside posProfile.
template<SqlEntity Entity, typename Keyed>
class POSProfileListDAO : public POSDao
{
public:
    using POSDao::POSDao;

    QCoro::Task<std::vector<Entity>> rowsOfProfile(const QString &posProfile)
    {
        return query<Entity>(QStringLiteral("SELECT * FROM %1 WHERE posProfile = ?1").arg(QLatin1String(Entity::tableName)),
                             {posProfile});
    }

    // Brings the profile's rows in line with the list in one transaction: rows whose key is not
    // listed go, listed ones are written over the stored row of the same key (keeping its dbId) or
    // added. Rows of other profiles are never touched.
    QCoro::Task<> replaceProfileRows(QString posProfile, std::vector<Entity> rows)
    {
        return database().transaction([posProfile = std::move(posProfile), rows = std::move(rows)](SqlConnection &connection) mutable {
            const QString table = QLatin1String(Entity::tableName);
            const QString key = QLatin1String(Keyed::keyColumn);
            SqlParams params{posProfile};
            for (const Entity &row : rows)
                params.emplace_back(Keyed::keyOf(row));
            connection.execute(QStringLiteral("DELETE FROM %1 WHERE posProfile = ?1 AND %2 NOT IN (%3)")
                                   .arg(table, key, numberedPlaceholders(qsizetype(rows.size()), 2)),
                               params);
            for (Entity &row : rows)
                row.posProfile = posProfile;
            upsertList<Entity, InProfile>(connection, rows, StoredDuplicates::Fail);
        });
    }

private:
    // The list upsert's key: the row's key within its profile.
    struct InProfile
    {
        static QString lookupColumn() { return QLatin1String(Keyed::keyColumn); }
        static QString lookupValue(const Entity &row) { return Keyed::keyOf(row); }
        static QString keyOf(const Entity &row) { return Keyed::keyOf(row) + QChar(0x1f) + row.posProfile; }
    };
};
