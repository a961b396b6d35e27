#pragma once

#include "pos_v3/database/pos_dao.h"
#include "pos_v3/database/sql_helpers.h"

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
            upsertList<Entity, POSUpsertDAO>(inTransaction, entities, StoredDuplicates::Fail);
        });
    }
    QCoro::Task<> saveEntities(std::vector<Entity> entities)
    {
        return this->database().run(
            [entities = std::move(entities)](SqlConnection &connection) mutable { saveEntities(connection, entities); });
    }

    // The business key as the list upsert reads it.
    static QString lookupValue(const Entity &entity) { return entity.*BusinessKey; }
    static QString keyOf(const Entity &entity) { return entity.*BusinessKey; }

    static QString lookupColumn()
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
        return keyColumn;
    }

private:
    static QString selectByKey()
    {
        return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?1").arg(QString::fromUtf8(Entity::tableName), lookupColumn());
    }
};

// A table of the item master data written by upsert on a business key of one or more columns
// (Keyed: lookupColumn(), lookupValue(row), keyOf(row); see upsertList). A stored row keeps its key
// and takes every column from the row; the first stored row of a key is the one rewritten.
template<SqlEntity Entity, typename Keyed>
class POSKeyedUpsertDAO : public POSEntityDAO<Entity>
{
public:
    using POSEntityDAO<Entity>::POSEntityDAO;

    // Upserts the list in order in one transaction (the caller's when one is open): all or nothing.
    static void saveEntities(SqlConnection &connection, std::vector<Entity> &rows)
    {
        connection.transaction([&rows](SqlConnection &inTransaction) {
            upsertList<Entity, Keyed>(inTransaction, rows, StoredDuplicates::FirstWins);
        });
    }
    QCoro::Task<> saveEntities(std::vector<Entity> rows)
    {
        return this->database().run(
            [rows = std::move(rows)](SqlConnection &connection) mutable { saveEntities(connection, rows); });
    }
    QCoro::Task<> insertOrUpdate(Entity row) { return saveEntities(std::vector<Entity>{std::move(row)}); }

protected:
    // The rows of a set of items, one bound placeholder per code; an empty "IN ()" matches no row.
    QCoro::Task<std::vector<Entity>> rowsOfItems(const QStringList &itemCodes)
    {
        SqlParams params(itemCodes.cbegin(), itemCodes.cend());
        return this->template query<Entity>(QStringLiteral("SELECT * FROM %1 WHERE itemCode IN (%2)")
                                                .arg(QLatin1String(Entity::tableName),
                                                     numberedPlaceholders(itemCodes.size(), 1)),
                                            std::move(params));
    }
};
