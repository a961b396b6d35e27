/*
 * Gives DAOs one-line awaitable access to the database. Each helper packs its arguments into a
 * callable and hands it to POSDatabase, which runs it with the worker's SqlConnection and returns
 * a task for the result. Single statements go through run(), and list inserts go through
 * transaction().
 */
#pragma once

#include "pos_database.h"

#include <QCoroTask>

#include <optional>
#include <vector>

// Base of every DAO: awaitable statements on the database's worker. A DAO that also offers an
// operation inside a caller's transaction takes the SqlConnection in an overload of the same name.
class POSDao
{
public:
    // Keeps a reference only, so the database must outlive the DAO.
    explicit POSDao(POSDatabase &database) : m_database(database) {}
    virtual ~POSDao() = default;
    POSDao(const POSDao &) = delete;
    POSDao &operator=(const POSDao &) = delete;

    [[nodiscard]] POSDatabase &database() const { return m_database; }

protected:
    template<SqlEntity Entity>
    QCoro::Task<std::vector<Entity>> query(QString sql, SqlParams params = {})
    {
        // The callable owns the SQL and its parameters because it runs later on the worker, when
        // the caller's variables may be gone. It does not capture the DAO itself.
        return m_database.run([sql = std::move(sql), params = std::move(params)](SqlConnection &connection) {
            return connection.query<Entity>(sql, params);
        });
    }

    // For statements where no matching row is a normal outcome: the caller gets an empty optional
    // to check.
    template<SqlEntity Entity>
    QCoro::Task<std::optional<Entity>> queryOne(QString sql, SqlParams params = {})
    {
        return m_database.run([sql = std::move(sql), params = std::move(params)](SqlConnection &connection) {
            return connection.queryOne<Entity>(sql, params);
        });
    }

    QCoro::Task<std::optional<qint64>> queryInteger(QString sql, SqlParams params = {})
    {
        return m_database.run([sql = std::move(sql), params = std::move(params)](SqlConnection &connection) {
            return connection.queryInteger(sql, params);
        });
    }

    QCoro::Task<int> execute(QString sql, SqlParams params = {})
    {
        return m_database.run([sql = std::move(sql), params = std::move(params)](SqlConnection &connection) {
            return connection.execute(sql, params);
        });
    }

    template<SqlEntity Entity>
    QCoro::Task<qint64> insert(Entity entity, OnConflict onConflict = OnConflict::Abort)
    {
        // The entity is moved into the callable, so later changes to the caller's copy do not
        // reach the statement.
        return m_database.run([entity = std::move(entity), onConflict](SqlConnection &connection) {
            return connection.insert(entity, onConflict);
        });
    }

    template<SqlEntity Entity>
    QCoro::Task<int> update(Entity entity)
    {
        return m_database.run(
            [entity = std::move(entity)](SqlConnection &connection) { return connection.update(entity); });
    }

    // Inserts a list in one transaction: the whole list or nothing.
    template<SqlEntity Entity>
    QCoro::Task<> insertAll(std::vector<Entity> entities, OnConflict onConflict)
    {
        // One callable holds the whole loop, so the inserts share a transaction; awaiting insert()
        // per entity would give each its own. An exception from any insert leaves the loop at
        // once.
        return m_database.transaction([entities = std::move(entities), onConflict](SqlConnection &connection) {
            // The return value of each insert is dropped; use insert() when the qint64 it yields
            // is needed.
            for (const Entity &entity : entities)
                connection.insert(entity, onConflict);
        });
    }

private:
    POSDatabase &m_database;
};
