#pragma once

#include "pos_v3/database/pos_dao.h"

#include <optional>
#include <vector>

// A lookup table keyed by a unique id: its one write is a list insert, its reads by id and in full.
template<SqlEntity Entity>
class POSLookupDAO : public POSDao
{
public:
    using POSDao::POSDao;

    // One batch, committed as a whole; an empty list writes nothing.
    QCoro::Task<> saveEntities(std::vector<Entity> rows, OnConflict onConflict)
    {
        if (!rows.empty())
            co_await insertAll(std::move(rows), onConflict);
    }

    QCoro::Task<std::optional<Entity>> getById(const QString &id)
    {
        return queryOne<Entity>(QStringLiteral("SELECT * FROM %1 WHERE id = ?1").arg(QLatin1String(Entity::tableName)),
                                {id});
    }

protected:
    QCoro::Task<std::vector<Entity>> all()
    {
        return query<Entity>(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(Entity::tableName)));
    }
};
