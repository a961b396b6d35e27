#include "sql_connection.h"

#include "search_fold.h"

#include <sqlite3.h>

void SqlValue::bindTo(SQLite::Statement &statement, int index) const
{
    std::visit(
        [&](const auto &value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                statement.bind(index);
            else if constexpr (std::is_same_v<T, QString>)
                statement.bind(index, value.toStdString());
            else if constexpr (std::is_same_v<T, qint64>)
                statement.bind(index, int64_t(value));
            else
                statement.bind(index, value);
        },
        m_value);
}

SqlConnection::SqlConnection(const QString &path, bool create)
    : m_database(path.toStdString(), SQLite::OPEN_READWRITE | (create ? SQLite::OPEN_CREATE : 0) | SQLite::OPEN_NOFOLLOW, busyTimeoutMs)
{
    // Enforced on every connection; the setting belongs to the connection, not to the file.
    m_database.exec("PRAGMA foreign_keys = ON");
    if (!SearchFold::addSqlFunctions(m_database.getHandle()))
        throw std::runtime_error("SQLite did not take the item search's text folding");
}

BoundStatement SqlConnection::prepare(const QString &sql, const SqlParams &params)
{
    // Texts built for a list length (one placeholder per value) vary; keep the cache small.
    constexpr std::size_t cacheLimit = 200;
    const auto bindAll = [&params](SQLite::Statement &statement) {
        statement.clearBindings();
        for (std::size_t i = 0; i < params.size(); ++i)
            params[i].bindTo(statement, int(i) + 1);
    };

    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        if (m_statements.size() >= cacheLimit)
            std::erase_if(m_statements, [](const auto &entry) { return !entry.second.busy; });
        found = m_statements
                    .emplace(sql, CachedStatement{std::make_unique<SQLite::Statement>(m_database, sql.toStdString())})
                    .first;
    } else if (found->second.busy) {
        // The same text while it is still stepping: a statement of its own for this use.
        auto own = std::make_unique<SQLite::Statement>(m_database, sql.toStdString());
        bindAll(*own);
        return BoundStatement(std::move(own));
    }
    bindAll(*found->second.statement);
    found->second.busy = true;
    return BoundStatement(*found->second.statement, &found->second.busy);
}

std::optional<qint64> SqlConnection::queryInteger(const QString &sql, const SqlParams &params)
{
    auto statement = prepare(sql, params);
    if (!statement->executeStep())
        return std::nullopt;
    return statement->getColumn(0).getInt64();
}

QStringList SqlConnection::queryTexts(const QString &sql, const SqlParams &params)
{
    auto statement = prepare(sql, params);
    QStringList texts;
    while (statement->executeStep())
        texts << QString::fromUtf8(statement->getColumn(0).getText(""));
    return texts;
}

int SqlConnection::execute(const QString &sql, const SqlParams &params)
{
    auto statement = prepare(sql, params);
    return statement->exec();
}

void SqlConnection::executeScript(const QString &sql)
{
    m_database.exec(sql.toStdString());
}

qint64 SqlConnection::insertRow(const QString &table, const QStringList &columns, const SqlParams &values,
                                OnConflict onConflict)
{
    // A table's rows always carry all its columns, so its statement text is built once.
    QString &sql = m_insertStatements.at(std::size_t(onConflict))[table];
    if (sql.isEmpty()) {
        const QString verb = onConflict == OnConflict::Replace  ? QStringLiteral("INSERT OR REPLACE")
                             : onConflict == OnConflict::Ignore ? QStringLiteral("INSERT OR IGNORE")
                                                                : QStringLiteral("INSERT OR ABORT");
        QStringList names;
        QStringList placeholders;
        for (const QString &column : columns) {
            names << QLatin1Char('`') + column + QLatin1Char('`');
            placeholders << QLatin1Char('?') + QString::number(placeholders.size() + 1);
        }
        sql = QStringLiteral("%1 INTO `%2` (%3) VALUES (%4)")
                  .arg(verb, table, names.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
    }
    execute(sql, values);
    return m_database.getLastInsertRowid();
}

int SqlConnection::updateRow(const QString &table, const std::vector<std::pair<QString, SqlValue>> &row,
                             const QStringList &keys)
{
    // Key columns keep their value, so they are left out of the SET: rewriting a parent key makes
    // SQLite look for its child rows, which scans a child table that has no index on the reference.
    SqlParams params;
    QStringList assignments;
    for (const auto &[name, value] : row) {
        if (keys.contains(name))
            continue;
        params.push_back(value);
        assignments << QStringLiteral("`%1` = ?%2").arg(name).arg(params.size());
    }
    if (assignments.isEmpty())
        return 0;
    QStringList conditions;
    for (const QString &key : keys) {
        const auto it = std::ranges::find_if(row, [&](const auto &cell) { return cell.first == key; });
        if (it == row.end())
            throw std::logic_error("Update key is not a column of " + table.toStdString() + ": " + key.toStdString());
        params.push_back(it->second);
        conditions << QStringLiteral("`%1` = ?%2").arg(key).arg(params.size());
    }
    QString &sql = m_writeStatements[QStringLiteral("UPDATE ") + table];
    if (sql.isEmpty())
        sql = QStringLiteral("UPDATE OR ABORT `%1` SET %2 WHERE %3")
                  .arg(table, assignments.join(QLatin1Char(',')), conditions.join(QStringLiteral(" AND ")));
    return execute(sql, params);
}

bool SqlConnection::inTransaction()
{
    return sqlite3_get_autocommit(m_database.getHandle()) == 0;
}

void SqlConnection::rollback()
{
    // A failed statement may already have ended the transaction.
    if (inTransaction())
        m_database.exec("ROLLBACK");
}

bool SqlConnection::isReadOnly()
{
    return sqlite3_db_readonly(m_database.getHandle(), "main") == 1;
}

void SqlConnection::setCheckpointOnClose(bool enabled)
{
    sqlite3_db_config(m_database.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, nullptr);
}

int SqlConnection::userVersion()
{
    return int(queryInteger(QStringLiteral("PRAGMA user_version")).value_or(0));
}

void SqlConnection::setUserVersion(int version)
{
    // Pragmas take no bound parameters; the value is an integer we produce ourselves.
    m_database.exec("PRAGMA user_version = " + std::to_string(version));
}
