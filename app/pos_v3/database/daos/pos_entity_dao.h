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

// A table written by upsert on a business key of one or more columns (Keyed: lookupColumn(),
// lookupValue(row), keyOf(row); see upsertList). A stored row keeps its key and takes every column
// from the row, absent fields as NULL; without a stored row the row is inserted. Duplicates says
// what two stored rows of one key do: the first is rewritten, or the call fails.
template<SqlEntity Entity, typename Keyed, StoredDuplicates Duplicates = StoredDuplicates::FirstWins>
class POSKeyedUpsertDAO : public POSEntityDAO<Entity>
{
public:
    using POSEntityDAO<Entity>::POSEntityDAO;

    // Upserts the list in order in one transaction (the caller's when one is open): all or nothing.
    static void saveEntities(SqlConnection &connection, std::vector<Entity> &rows)
    {
        connection.transaction([&rows](SqlConnection &inTransaction) {
            upsertList<Entity, Keyed>(inTransaction, rows, Duplicates);
        });
    }
    QCoro::Task<> saveEntities(std::vector<Entity> rows)
    {
        return this->database().run(
            [rows = std::move(rows)](SqlConnection &connection) mutable { saveEntities(connection, rows); });
    }
    QCoro::Task<> insertOrUpdate(Entity row) { return saveEntities(std::vector<Entity>{std::move(row)}); }
    // The customer tables' name for the same list upsert.
    QCoro::Task<> insertOrUpdateList(std::vector<Entity> rows) { return saveEntities(std::move(rows)); }

    // The rows whose column (a fixed name) holds one of the values, one bound placeholder per value;
    // an empty "IN ()" matches no row.
    static std::vector<Entity> rowsWithAny(SqlConnection &connection, const char *column, const QStringList &values)
    {
        return connection.query<Entity>(QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3)")
                                            .arg(QLatin1String(Entity::tableName), QLatin1String(column),
                                                 numberedPlaceholders(values.size(), 1)),
                                        SqlParams(values.cbegin(), values.cend()));
    }
    static std::vector<Entity> rowsOfItems(SqlConnection &connection, const QStringList &itemCodes)
    {
        return rowsWithAny(connection, "itemCode", itemCodes);
    }

protected:
    QCoro::Task<std::vector<Entity>> rowsWithAny(const char *column, const QStringList &values)
    {
        return this->database().run(
            [column, values](SqlConnection &connection) { return rowsWithAny(connection, column, values); });
    }
    QCoro::Task<std::vector<Entity>> rowsOfCustomers(const QStringList &customerIds)
    {
        return rowsWithAny("customerId", customerIds);
    }
};
