#pragma once

#include "pos_database_migration.h"

#include <QString>

#include <memory>
#include <optional>

class SqlConnection;

// What an upgrade of an older file did: where the copy of the old file went, and the till rows it
// could not carry over (they stay in that copy).
struct POSUpgradeReport
{
    int fromVersion = 0;
    QString backupPath;
    POSUpgradeLosses losses;

    [[nodiscard]] qint64 lostRows() const;
};

// The steps of opening a store file, in the order POSDatabase::open runs them. Every check runs
// before the first write, so a refused file and its write-ahead log stay exactly as they were;
// a refusal is a POSStoreOpenError that tells the user what is wrong.
namespace POSDatabaseOpening {

// A connection that waits for locks, follows no symbolic link and, until the file is accepted,
// leaves the file and a log that holds changes alone when it closes. A folder that cannot be
// written to is refused before the file is opened.
std::unique_ptr<SqlConnection> connect(const QString &path);
void refuseReadOnly(SqlConnection &connection, const QString &path);
void refuseNewerVersion(SqlConnection &connection, const QString &path);
// Finds damage now, not when unsent sales are read: every page, or the till's own if closed cleanly.
void refuseDamaged(SqlConnection &connection, const QString &path);
// Creates a new file, upgrades an older one (after copying it beside itself) or checks a current one.
std::optional<POSUpgradeReport> prepareSchema(SqlConnection &connection, const QString &path);
// From here on a committed sale survives power loss.
void useDurableJournal(SqlConnection &connection);

} // namespace POSDatabaseOpening
