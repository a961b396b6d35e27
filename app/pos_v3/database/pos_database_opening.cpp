#include "pos_database_opening.h"

#include "pos_database.h"
#include "pos_schema.h"
#include "pos_store_clean_close.h"
#include "pos_store_open_error.h"
#include "sql_connection.h"

#include <SQLiteCpp/Backup.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

namespace {

// Every table with its columns ("name type notnull pk", sorted) and the columns of the item view.
struct SchemaShape
{
    QMap<QString, QStringList> tables;
    QStringList viewColumns;
};

SchemaShape shapeOf(SqlConnection &connection)
{
    SchemaShape shape;
    const QStringList tables = connection.queryTexts(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    for (const QString &table : tables) {
        QStringList columns = connection.queryTexts(
            QStringLiteral("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info(?1)"),
            {table});
        columns.sort();
        shape.tables.insert(table, columns);
    }
    if (connection.queryInteger(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view' AND name = 'POSItemView'")) == 1)
        shape.viewColumns = connection.queryTexts(QStringLiteral("SELECT name FROM pragma_table_info('POSItemView')"));
    return shape;
}

// The shape a new file has, taken from the statements that create it.
const SchemaShape &currentShape()
{
    static const SchemaShape shape = [] {
        SqlConnection scratch(QStringLiteral(":memory:"));
        POSSchema::create(scratch);
        return shapeOf(scratch);
    }();
    return shape;
}

POSStoreOpenError wrongSchema(const QString &path, const QString &detail)
{
    return POSStoreOpenError(QStringLiteral("pos_store_wrong_schema"), path,
                             QStringLiteral("%1 is not a point-of-sale database of schema version 15: %2").arg(path, detail));
}

POSStoreOpenError readOnly(const QString &path)
{
    return POSStoreOpenError(QStringLiteral("pos_store_read_only"), path,
                             QStringLiteral("The database file %1 or its folder can only be read.").arg(path));
}

POSStoreOpenError damaged(const QString &path, const QString &detail)
{
    return POSStoreOpenError(QStringLiteral("pos_store_damaged"), path,
                             QStringLiteral("The database file %1 is damaged: %2").arg(path, detail));
}

// Runs a read; SQLite's own "malformed" or "not a database" becomes the refusal of a damaged file.
template<typename Read>
auto readingDamage(const QString &path, Read read)
{
    try {
        return read();
    } catch (const SQLite::Exception &error) {
        if (error.getErrorCode() == SQLITE_CORRUPT || error.getErrorCode() == SQLITE_NOTADB)
            throw damaged(path, QString::fromUtf8(error.what()));
        throw;
    }
}

// Every table and column of the current schema is there, and nothing in them differs.
void refuseOtherSchema(SqlConnection &connection, const QString &path)
{
    const SchemaShape found = shapeOf(connection);
    const SchemaShape &expected = currentShape();
    for (auto table = expected.tables.cbegin(); table != expected.tables.cend(); ++table) {
        if (!found.tables.contains(table.key()))
            throw wrongSchema(path, QStringLiteral("the table %1 is missing").arg(table.key()));
        if (found.tables.value(table.key()) != table.value())
            throw wrongSchema(path, QStringLiteral("the columns of %1 differ").arg(table.key()));
    }
    if (found.viewColumns != expected.viewColumns)
        throw wrongSchema(path, QStringLiteral("the view POSItemView is missing or differs"));
}

// A file beside the store that is never overwritten: "POS-acme-v10-backup-20240501-102030.db".
QString backupPathFor(const QString &path, int version)
{
    const QFileInfo store(path);
    const QString stem = QStringLiteral("%1-v%2-backup-%3")
                             .arg(store.completeBaseName())
                             .arg(version)
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString candidate = store.dir().filePath(stem + QStringLiteral(".db"));
    for (int suffix = 2; QFileInfo::exists(candidate); ++suffix)
        candidate = store.dir().filePath(QStringLiteral("%1-%2.db").arg(stem).arg(suffix));
    return candidate;
}

// A page-by-page copy through the connection, so rows still in the write-ahead log are in it too.
QString backUp(SqlConnection &connection, const QString &path, int version)
{
    const QString backupPath = backupPathFor(path, version);
    SQLite::Database target(backupPath.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOFOLLOW,
                            SqlConnection::busyTimeoutMs);
    SQLite::Backup(target, "main", connection.handle(), "main").executeStep();
    return backupPath;
}

// Runs the create or upgrade step in one exclusive transaction; answers the till rows an upgrade left out.
POSUpgradeLosses createOrUpgrade(SqlConnection &connection, int version)
{
    // Tables are rebuilt during an upgrade; foreign keys are checked once, before the commit.
    connection.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    connection.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    POSUpgradeLosses losses;
    try {
        if (version == 0)
            POSSchema::create(connection);
        else
            losses = POSDatabaseMigration::upgrade(connection, version);
        if (connection.queryInteger(QStringLiteral("PRAGMA foreign_key_check")))
            throw std::runtime_error("The upgraded database holds rows whose referenced row is missing.");
        connection.setUserVersion(POSDatabase::schemaVersion);
        connection.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        connection.rollback();
        connection.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        throw;
    }
    connection.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    return losses;
}

// The rows that exist only on this till until they are sent; everything else is downloaded again.
const QStringList &tillTables()
{
    static const QStringList tables{QStringLiteral("POSTransactionEntity"),  QStringLiteral("POSTransactionItemEntity"),
                                    QStringLiteral("POSPaymentEntity"),      QStringLiteral("POSShiftEntity"),
                                    QStringLiteral("POSShiftAmountEntity"),  QStringLiteral("POSPaymentEntryEntity"),
                                    QStringLiteral("POSTranslationEntity"),  QStringLiteral("vendora_payment_entry_sends"),
                                    QStringLiteral("vendora_unanswered_closes")};
    return tables;
}

QStringList checkPages(SqlConnection &connection, const QString &path)
{
    if (!POSStoreCleanClose::isAsLeft(path))
        return connection.queryTexts(QStringLiteral("PRAGMA quick_check"));
    const QStringList present = connection.queryTexts(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    QStringList problems;
    for (const QString &table : tillTables()) {
        if (!present.contains(table))
            continue;
        const QStringList found = connection.queryTexts(QStringLiteral("SELECT * FROM pragma_quick_check(?1)"), {table});
        if (found != QStringList{QStringLiteral("ok")})
            problems << found;
    }
    return problems.isEmpty() ? QStringList{QStringLiteral("ok")} : problems;
}

} // namespace

qint64 POSUpgradeReport::lostRows() const
{
    return std::accumulate(losses.cbegin(), losses.cend(), qint64(0));
}

std::unique_ptr<SqlConnection> POSDatabaseOpening::connect(const QString &path)
{
    if (QFileInfo(path).isSymLink())
        throw POSStoreOpenError(QStringLiteral("pos_store_symbolic_link"), path,
                                QStringLiteral("The database path %1 is a symbolic link.").arg(path));
    // The journal and the write-ahead log are made beside the file: without them no sale is written.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isWritable())
        throw readOnly(path);
    // A log that holds changes must stay as it is should the file be refused. An empty one is
    // merged and removed on close as usual: nothing in the file changes, and nothing is left beside it.
    const bool logHoldsChanges = QFileInfo(path + QStringLiteral("-wal")).size() > 0;
    auto connection = std::make_unique<SqlConnection>(path);
    connection->setCheckpointOnClose(!logHoldsChanges);
    return connection;
}

void POSDatabaseOpening::refuseReadOnly(SqlConnection &connection, const QString &path)
{
    if (connection.isReadOnly())
        throw readOnly(path);
}

void POSDatabaseOpening::refuseNewerVersion(SqlConnection &connection, const QString &path)
{
    const int version = readingDamage(path, [&] { return connection.userVersion(); });
    if (version > POSDatabase::schemaVersion || version < 0)
        throw POSStoreOpenError(QStringLiteral("pos_store_newer_version"), QString::number(version),
                                QStringLiteral("The database file has schema version %1, which this version of the "
                                               "app cannot read.")
                                    .arg(version));
}

void POSDatabaseOpening::refuseDamaged(SqlConnection &connection, const QString &path)
{
    const QStringList problems = readingDamage(path, [&] { return checkPages(connection, path); });
    if (problems != QStringList{QStringLiteral("ok")})
        throw damaged(path, problems.mid(0, 3).join(QStringLiteral("; ")));
}

std::optional<POSUpgradeReport> POSDatabaseOpening::prepareSchema(SqlConnection &connection, const QString &path)
{
    const int version = connection.userVersion();
    if (version == POSDatabase::schemaVersion) {
        refuseOtherSchema(connection, path);
        return std::nullopt;
    }
    if (version == 0) {
        // A new file is empty; one with tables but no version was written by something else.
        if (connection.queryInteger(QStringLiteral("SELECT count(*) FROM sqlite_master")) != 0)
            throw wrongSchema(path, QStringLiteral("it holds tables but no schema version"));
        createOrUpgrade(connection, version);
        return std::nullopt;
    }
    POSUpgradeReport report{version, backUp(connection, path, version), {}};
    report.losses = createOrUpgrade(connection, version);
    refuseOtherSchema(connection, path);
    return report;
}

void POSDatabaseOpening::useDurableJournal(SqlConnection &connection)
{
    // FULL syncs the log at each commit: one sync per sale instead of several.
    // A 32 MB page cache keeps the item tables' indexes of a large catalogue in memory, and reads take
    // the pages of the file where they lie, mapped into memory (up to the 2 GB SQLite maps at most),
    // rather than each copied: an item search reads a thousand scattered pages of a large catalogue.
    connection.executeScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA cache_size = -32768; "
                                            "PRAGMA mmap_size = 2147418112"));
}
