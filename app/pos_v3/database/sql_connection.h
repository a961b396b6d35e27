#pragma once

#include "sql_row.h"

#include <SQLiteCpp/Database.h>

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

// What an insert does when the row breaks a uniqueness constraint.
enum class OnConflict { Abort, Replace, Ignore };

// A statement ready to step, with its values bound; it is reset for its next use when this goes.
class BoundStatement
{
public:
    BoundStatement(SQLite::Statement &statement, bool *busy) : m_statement(&statement), m_busy(busy) {}
    explicit BoundStatement(std::unique_ptr<SQLite::Statement> own) : m_own(std::move(own)), m_statement(m_own.get()) {}
    BoundStatement(const BoundStatement &) = delete;
    BoundStatement &operator=(const BoundStatement &) = delete;
    ~BoundStatement()
    {
        m_statement->tryReset();
        if (m_busy)
            *m_busy = false;
    }

    SQLite::Statement &operator*() { return *m_statement; }
    SQLite::Statement *operator->() { return m_statement; }

private:
    std::unique_ptr<SQLite::Statement> m_own;
    SQLite::Statement *m_statement;
    bool *m_busy = nullptr;
};

// The open SQLite connection of one organisation file. It lives on the database worker thread:
// every method here runs there, inside a job handed over by POSDatabase.
class SqlConnection
{
public:
    // How long a statement waits for a lock held by another connection before it gives up.
    static constexpr int busyTimeoutMs = 5000;

    // Opens or creates the file; a path that is a symbolic link is not followed. A second connection
    // to a file in use opens it only when it is there (`create` false).
    explicit SqlConnection(const QString &path, bool create = true);

    [[nodiscard]] SQLite::Database &handle() { return m_database; }

    // Rows of a query mapped to entities; values are bound to ?1, ?2, ... in order.
    template<SqlEntity Entity>
    std::vector<Entity> query(const QString &sql, const SqlParams &params = {})
    {
        auto statement = prepare(sql, params);
        std::vector<Entity> rows;
        while (statement->executeStep())
            rows.push_back(entityFromRow<Entity>(*statement));
        return rows;
    }

    // The one row a query finds, or none; more than one row is an error.
    template<SqlEntity Entity>
    std::optional<Entity> queryOne(const QString &sql, const SqlParams &params = {})
    {
        auto rows = query<Entity>(sql, params);
        if (rows.size() > 1)
            throw std::runtime_error("Expected at most one row, found " + std::to_string(rows.size()) + ": "
                                     + sql.toStdString());
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    }

    // A statement with its values bound, to step through its rows; it is reset when it goes.
    BoundStatement prepare(const QString &sql, const SqlParams &params);

    // A single integer result (a count, a pragma), or none when the query finds no row.
    std::optional<qint64> queryInteger(const QString &sql, const SqlParams &params = {});
    QStringList queryTexts(const QString &sql, const SqlParams &params = {});

    // One statement with bound values; answers the number of rows it changed.
    int execute(const QString &sql, const SqlParams &params = {});
    // A text of several statements separated by semicolons, run in order; for schema work only.
    void executeScript(const QString &sql);

    // Inserts every column of the entity (an absent key is NULL, so SQLite assigns it); answers the row id.
    template<SqlEntity Entity>
    qint64 insert(const Entity &entity, OnConflict onConflict = OnConflict::Abort)
    {
        return insertRow(tableNameOf<Entity>(), columnNamesOf<Entity>(), valuesOfEntity(entity), onConflict);
    }

    // Rewrites every column of the row whose key columns equal the entity's.
    template<SqlEntity Entity>
    int update(const Entity &entity)
    {
        return updateRow(tableNameOf<Entity>(), rowOfEntity(entity), Entity::keyColumns());
    }

    // Runs the body inside a database transaction: it joins the one already open on this connection,
    // or opens its own that commits when the body returns and rolls back when it throws.
    template<typename Body>
    auto transaction(Body &&body) -> decltype(body(*this))
    {
        if (inTransaction())
            return body(*this);
        execute(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            if constexpr (std::is_void_v<decltype(body(*this))>) {
                body(*this);
                execute(QStringLiteral("COMMIT"));
            } else {
                auto result = body(*this);
                execute(QStringLiteral("COMMIT"));
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    [[nodiscard]] bool inTransaction();
    void rollback();

    // True when SQLite could open the file for reading only (its permissions, its medium).
    [[nodiscard]] bool isReadOnly();
    // Off while a file is being checked: closing then leaves the file and its write-ahead log as they are.
    void setCheckpointOnClose(bool enabled);

    [[nodiscard]] int userVersion();
    void setUserVersion(int version);

private:
    // Statements are prepared once per text and kept: the master-data writes run the same few
    // statements hundreds of thousands of times.
    struct CachedStatement
    {
        std::unique_ptr<SQLite::Statement> statement;
        bool busy = false;
    };

    qint64 insertRow(const QString &table, const QStringList &columns, const SqlParams &values, OnConflict onConflict);
    int updateRow(const QString &table, const std::vector<std::pair<QString, SqlValue>> &row, const QStringList &keys);

    SQLite::Database m_database;
    // Insert texts per conflict rule and table, update texts per table.
    std::array<QHash<QString, QString>, 3> m_insertStatements;
    QHash<QString, QString> m_writeStatements;
    // Declared after the database, so the statements are finalised before it closes.
    std::unordered_map<QString, CachedStatement> m_statements;
};
