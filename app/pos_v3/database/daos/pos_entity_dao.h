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
};

// A table written by upsert on a business key (a text column that carries no unique index): the
// stored row keeps its dbId and takes every other column from the entity, absent fields as NULL;
// without a stored row the entity is inserted.
template<SqlEntity Entity, QString Entity::*BusinessKey>
class POSUpsertDAO : public POSEntityDAO<Entity>
{
public:
    using POSEntityDAO<Entity>::POSEntityDAO;

    // The row with that key, or none; more than one row fails the call.
    static std::optional<Entity> findByKey(SqlConnection &connection, const QString &key)
    {
        return connection.queryOne<Entity>(selectByKey(), {key});
    }

    // Joins the caller's transaction or runs in its own; the entity takes over the stored row's dbId.
    static void insertOrUpdate(SqlConnection &connection, Entity &entity)
    {
        connection.transaction([&entity](SqlConnection &inTransaction) {
            const auto stored = findByKey(inTransaction, entity.*BusinessKey);
            if (!stored) {
                inTransaction.insert(entity);
                return;
            }
            entity.dbId = stored->dbId;
            inTransaction.update(entity);
        });
    }
    QCoro::Task<> insertOrUpdate(Entity entity)
    {
        return this->database().run(
            [entity = std::move(entity)](SqlConnection &connection) mutable { insertOrUpdate(connection, entity); });
    }

    // Upserts the list in order, all in one transaction: one failing row keeps none of them.
    static void saveEntities(SqlConnection &connection, std::vector<Entity> &entities)
    {
        connection.transaction([&entities](SqlConnection &inTransaction) {
            for (Entity &entity : entities)
                insertOrUpdate(inTransaction, entity);
        });
    }
    QCoro::Task<> saveEntities(std::vector<Entity> entities)
    {
        return this->database().run(
            [entities = std::move(entities)](SqlConnection &connection) mutable { saveEntities(connection, entities); });
    }

private:
    static QString selectByKey()
    {
        QString keyColumn;
        std::apply(
            [&keyColumn](const auto &...columns) {
                const auto match = [&keyColumn](const auto &column) {
                    if constexpr (std::is_same_v<decltype(column.field), QString Entity::*>) {
                        if (column.field == BusinessKey)
                            keyColumn = QString::fromUtf8(column.name);
                    }
                };
                (match(columns), ...);
            },
            Entity::columns());
        return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?1").arg(QString::fromUtf8(Entity::tableName), keyColumn);
    }
};
