#pragma once

#include "pos_v3/database/pos_dao.h"

// A DAO of one table with the shared single-row writes: insert (abort on a constraint violation,
// answers the new row id) and update (every column, NULLs included, by the table's key).
template<SqlEntity Entity>
class POSEntityDAO : public POSDao
{
public:
    using POSDao::POSDao;

    static qint64 insert(SqlConnection &connection, const Entity &entity) { return connection.insert(entity); }
    QCoro::Task<qint64> insert(Entity entity) { return POSDao::insert(std::move(entity)); }

    static void update(SqlConnection &connection, const Entity &entity) { connection.update(entity); }
    QCoro::Task<> update(Entity entity)
    {
        return database().run([entity = std::move(entity)](SqlConnection &connection) { update(connection, entity); });
    }

protected:
    // Upsert by a business key: the stored row keeps its dbId and takes every other column from the
    // entity (absent fields become NULL); without a stored row the entity is inserted. Joins the
    // caller's transaction or runs in its own.
    static void upsertBy(SqlConnection &connection, Entity &entity, const QString &selectByKey, const QString &key)
    {
        connection.transaction([&](SqlConnection &inTransaction) {
            const auto stored = inTransaction.queryOne<Entity>(selectByKey, {key});
            if (!stored) {
                inTransaction.insert(entity);
                return;
            }
            entity.dbId = stored->dbId;
            inTransaction.update(entity);
        });
    }
};
