/*
 * Kills the process at a chosen commit by counting, through SQLite's hooks, the commits that
 * changed a watched table. A change marks the open transaction, the commit hook counts it and
 * clears the mark, and a rollback clears the mark uncounted. The state is shared by the process
 * and is filled in before the hooks are set.
 */
#include "commit_stop.h"

#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <set>
#include <string>

namespace CommitStop {
namespace {

std::atomic<bool> before = false;
std::atomic<int> at = 0;
std::atomic<int> commits = 0;
std::atomic<bool> touched = false;
// Set before the hooks are, and read only by them.
std::set<std::string> watched;

void noteChange(void *, int, const char *, const char *table, sqlite3_int64)
{
    if (watched.contains(table))
        touched = true;
}

int onCommit(void *)
{
    if (!touched)
        return 0;
    touched = false;
    // The commit is not yet made here, so the kill leaves its transaction out of the store.
    if (++commits == at && before)
        std::raise(SIGKILL);
    // Any value but 0 would turn the commit into a rollback.
    return 0;
}

int afterCommit(void *, sqlite3 *, const char *, int)
{
    // SQLite calls this hook once a commit is written in WAL mode, so "after" stops work only on
    // such a database.
    if (commits == at && !before)
        std::raise(SIGKILL);
    return SQLITE_OK;
}

void onRollback(void *)
{
    touched = false;
}

} // namespace

void install(SqlConnection &connection, const QString &where, const QStringList &tables)
{
    const QStringList parts = where.split(QLatin1Char(':'));
    before = parts.value(0) == QStringLiteral("before");
    at = parts.value(1).toInt();
    for (const QString &table : tables)
        watched.insert(table.toStdString());
    sqlite3 *handle = connection.handle().getHandle();
    sqlite3_update_hook(handle, noteChange, nullptr);
    sqlite3_commit_hook(handle, onCommit, nullptr);
    sqlite3_rollback_hook(handle, onRollback, nullptr);
    sqlite3_wal_hook(handle, afterCommit, nullptr);
}

} // namespace CommitStop
