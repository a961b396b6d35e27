/*
 * Reads a SQLite file on worker threads and publishes the results as a state that screens follow.
 * The table names come first, through initialize(); after that a table can be loaded or dropped,
 * and any earlier attempt throws. The reading functions are free functions that take values and
 * open their own connection, so no connection or controller member is shared between threads.
 * Results are stored back after the await, once the controller is known to be alive.
 */
#include "database/database_viewer_controller.h"

#include "app_router.h"
#include "configuration/detached_task.h"
#include "configuration/service_configuration.h"
#include "string_extensions.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QCoroFuture>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <stdexcept>

namespace {

// One table's content as carried from the worker thread to the controller.
struct TableData
{
    QStringList columns;
    QList<QStringList> rows;
};

// How long a read waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 5000;

// Read-only and without creating: a missing file fails instead of appearing empty.
SQLite::Database openReadOnly(const QString &path)
{
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READONLY);
    database.setBusyTimeout(kBusyTimeoutMs);
    return database;
}

// Any SQLite failure becomes nullopt, unlike readTable, whose exceptions travel to loadTable to be
// logged there.
std::optional<QStringList> readTableNames(const QString &path)
{
    try {
        SQLite::Database database = openReadOnly(path);
        SQLite::Statement query(database, "SELECT name FROM sqlite_master WHERE type = 'table' "
                                          "AND name NOT IN ('sqlite_sequence', 'android_metadata')");
        QStringList names;
        while (query.executeStep())
            names << QString::fromStdString(query.getColumn(0).getString());
        return names;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// An identifier cannot be bound as a statement parameter, so it is quoted and inner quotes are
// doubled: a"b becomes "a""b".
QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    return QLatin1Char('"') + quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Reads the whole table into memory, with no row limit.
TableData readTable(const QString &path, const QString &tableName)
{
    SQLite::Database database = openReadOnly(path);
    SQLite::Statement query(database, (QStringLiteral("SELECT * FROM ") + quotedIdentifier(tableName)).toStdString());
    TableData table;
    // The names are known before the first step, so they are filled even when the table has no
    // rows.
    for (int column = 0; column < query.getColumnCount(); ++column)
        table.columns << QString::fromUtf8(query.getColumnName(column));
    while (query.executeStep()) {
        QStringList row;
        for (int column = 0; column < query.getColumnCount(); ++column) {
            const SQLite::Column value = query.getColumn(column);
            // A NULL cell and a cell holding the text "null" look the same in the result.
            row << (value.isNull() ? QStringLiteral("null") : StringExtensions::linesToSpaces(QString::fromStdString(value.getString())));
        }
        table.rows << row;
    }
    return table;
}

} // namespace

DatabaseViewerController::DatabaseViewerController(QString fileName, QString folder, QObject *parent)
    : QObject(parent), m_fileName(std::move(fileName)),
      m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : std::move(folder)),
      m_rows(new DatabaseTableModel(this))
{
}

QCoro::Task<> DatabaseViewerController::show(QString fileName)
{
    if (ServiceConfiguration::isPROD()) {
        makeLogger(QStringLiteral("DatabaseViewerController")).info(QStringLiteral("The database viewer is not offered in production"));
        co_return;
    }
    // The router becomes the parent and may delete the controller during the navigation, hence the
    // guarded pointer.
    const QPointer<DatabaseViewerController> controller = new DatabaseViewerController(std::move(fileName));
    controller->setParent(&AppRouter::instance());
    // Not awaited, so the screen can open while the names are still being read.
    startDetached(controller->initialize(), makeLogger(QStringLiteral("DatabaseViewerController")));
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(controller.data())}};
    auto navigation = AppRouter::instance().normalNavigate(QUrl(QStringLiteral("qrc:/Vendora/database/DatabaseViewerScreen.qml")), properties);
    co_await std::move(navigation);
    if (controller)
        controller->deleteLater();
}

QString DatabaseViewerController::path() const
{
    return QDir(m_folder).filePath(m_fileName);
}

QCoro::Task<> DatabaseViewerController::initialize()
{
    // The controller can be destroyed while the worker runs; after the await no member may be
    // touched before this is checked.
    const QPointer<DatabaseViewerController> self(this);
    setState(State::Initializing);
    const std::optional<QStringList> names = co_await QtConcurrent::run(readTableNames, path());
    if (!self)
        co_return;
    // A database without tables ends in the same error as an unreadable one.
    if (!names || names->isEmpty()) {
        setState(State::Error, QStringLiteral("Database is empty or not found"));
        co_return;
    }
    m_tableNames = *names;
    setState(State::Loaded);
}

QCoro::Task<> DatabaseViewerController::loadTable(QString tableName)
{
    ensureLoaded();
    if (!m_tableNames.contains(tableName))
        throw std::invalid_argument("No such table in the database");
    const QPointer<DatabaseViewerController> self(this);
    // Numbers this read. If table A gets 1 and B then gets 2, A's late answer finds 1 != 2 and is
    // dropped, leaving the loading flag to B.
    const int read = ++m_tableRead;
    m_isLoadingTable = true;
    // The state may already be Loaded; the call still matters because stateChanged also announces
    // isLoadingTable, so the flag is set before it.
    setState(State::Loaded);
    std::optional<TableData> table;
    try {
        table = co_await QtConcurrent::run(readTable, path(), tableName);
    } catch (const std::exception &error) {
        m_logger.error(QStringLiteral("Cannot read table %1: %2").arg(tableName, QString::fromUtf8(error.what())));
    }
    // Only the latest read may show: an older one would put its rows under another table's title.
    if (!self || read != m_tableRead)
        co_return;
    m_isLoadingTable = false;
    // A failed read, already logged, and a table without rows share this ending, which also clears
    // the rows of the previous table.
    if (!table || table->rows.isEmpty()) {
        m_rows->setRows({}, {});
        setState(State::TableError, QStringLiteral("Table is empty"));
        co_return;
    }
    // Rows go in before the state changes, so whoever reacts to TableLoaded finds them there.
    m_rows->setRows(table->columns, table->rows);
    setState(State::TableLoaded);
}

void DatabaseViewerController::resetTable()
{
    ensureLoaded();
    // Makes a read still under way outdated, so its answer cannot bring the table back.
    ++m_tableRead;
    m_isLoadingTable = false;
    setState(State::Loaded);
}

void DatabaseViewerController::openTable(const QString &tableName)
{
    // The lambda captures nothing: its parameters are copied into the coroutine and outlive this
    // call, while captures would die with the local lambda.
    auto push = [](QPointer<DatabaseViewerController> controller, QString tableName) -> QCoro::Task<> {
        const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(controller.data())},
                                     {QStringLiteral("tableName"), tableName}};
        auto navigation = AppRouter::instance().normalNavigate(QUrl(QStringLiteral("qrc:/Vendora/database/TableViewerScreen.qml")), properties);
        co_await std::move(navigation);
    };
    startDetached(push(this, tableName), m_logger);
}

void DatabaseViewerController::startLoadTable(const QString &tableName)
{
    startDetached(loadTable(tableName), m_logger);
}

void DatabaseViewerController::setState(State state, QString message)
{
    m_state = state;
    m_message = std::move(message);
    emit stateChanged();
}

// TableLoaded and TableError count as loaded too, since the table names stay known in both.
void DatabaseViewerController::ensureLoaded() const
{
    if (m_state != State::Loaded && m_state != State::TableLoaded && m_state != State::TableError)
        throw std::logic_error("Unexpected state");
}
