/*
 * Drives the database viewer against SQLite files in a temporary folder, following its states from
 * Initializing through Loaded to TableLoaded, or to Error and TableError. A viewer is built from a
 * file name and a folder, then initialize reads the table names, and after that loadTable fills
 * the row model and resetTable goes back to the list. The tests also pin which calls are refused
 * in which state, and what happens when two reads overlap.
 */
#include "database/database_viewer_controller.h"

#include "pos_v3/database/pos_database.h"
#include "pos_v3/database/pos_database_controller.h"
#include "support/await.h"

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include "app_router.h"
#include "configuration/service_configuration.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class DatabaseViewer : public ::testing::Test
{
protected:
    // A real store file of an organisation, opened the way the store opens it.
    QString storeFile()
    {
        POSDatabaseController store(QStringLiteral("Demo"), m_dir.path());
        auto database = await(store.database());
        // The table's name holds a double quote, written twice to escape it in SQL, and its row
        // holds a line break and a NULL, so quoting and cell formatting are both exercised.
        await(database->run([](SqlConnection &connection) {
            connection.executeScript(QStringLiteral("CREATE TABLE \"odd \"\"name\" (note TEXT, amount REAL);"
                                                    "INSERT INTO \"odd \"\"name\" VALUES ('first line\nsecond line', NULL);"));
        }));
        return store.dbName();
    }

    void execute(const QString &fileName, const char *sql)
    {
        // OPEN_CREATE is needed because the named file does not exist yet in the new temporary
        // folder.
        SQLite::Database database(m_dir.filePath(fileName).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        database.exec(sql);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DatabaseViewer, ListsTheTablesOfAStoreFileAndShowsARowsCells)
{
    const QString fileName = storeFile();
    DatabaseViewerController viewer(fileName, m_dir.path());
    EXPECT_EQ(viewer.state(), DatabaseViewerController::State::Initializing);
    await(viewer.initialize());
    ASSERT_EQ(viewer.state(), DatabaseViewerController::State::Loaded);
    // The name is listed as stored, with a single quote character, and is passed to loadTable in
    // that same form.
    EXPECT_TRUE(viewer.tableNames().contains(QStringLiteral("odd \"name")));
    EXPECT_GT(viewer.tableNames().size(), 20);
    // SQLite keeps this table itself for AUTOINCREMENT counters, so the viewer leaves it out.
    EXPECT_FALSE(viewer.tableNames().contains(QStringLiteral("sqlite_sequence")));

    await(viewer.loadTable(QStringLiteral("odd \"name")));
    ASSERT_EQ(viewer.state(), DatabaseViewerController::State::TableLoaded);
    DatabaseTableModel &rows = *viewer.rows();
    EXPECT_EQ(rows.columns(), (QStringList{QStringLiteral("note"), QStringLiteral("amount")}));
    // A line break is shown as three spaces, which keeps a cell on one line.
    EXPECT_EQ(rows.data(rows.index(0, 0), Qt::DisplayRole), QStringLiteral("first line   second line"));
    EXPECT_EQ(rows.data(rows.index(0, 1), Qt::DisplayRole), QStringLiteral("null"));
    rows.setColumnVisible(QStringLiteral("note"), false);
    EXPECT_EQ(rows.visibleColumns(), QStringList{QStringLiteral("amount")});

    viewer.resetTable();
    EXPECT_EQ(viewer.state(), DatabaseViewerController::State::Loaded);
    // The new store has no shifts, so an existing table without rows ends in TableError, not in an
    // empty TableLoaded.
    await(viewer.loadTable(QStringLiteral("POSShiftEntity")));
    EXPECT_EQ(viewer.state(), DatabaseViewerController::State::TableError);
    EXPECT_EQ(viewer.message(), QStringLiteral("Table is empty"));
    // A name that is not one of the file's tables throws instead of setting an error state; the
    // quote in it would end a quoted identifier.
    EXPECT_THROW(await(viewer.loadTable(QStringLiteral("x\"; DROP TABLE POSShiftEntity; --"))), std::invalid_argument);
}

TEST_F(DatabaseViewer, AMissingOrEmptyFileShowsItsMessageAndCreatesNothing)
{
    DatabaseViewerController missing(QStringLiteral("POS-nobody.db"), m_dir.path());
    await(missing.initialize());
    EXPECT_EQ(missing.state(), DatabaseViewerController::State::Error);
    EXPECT_EQ(missing.message(), QStringLiteral("Database is empty or not found"));
    // Opening a missing SQLite file can create it, so the viewer has to look without leaving a
    // file behind.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("POS-nobody.db"))));
    // After a failed initialize there is no table list to work from, so both calls throw
    // logic_error.
    EXPECT_THROW(await(missing.loadTable(QStringLiteral("POSShiftEntity"))), std::logic_error);
    EXPECT_THROW(missing.resetTable(), std::logic_error);

    // Dropping the table leaves sqlite_sequence in the file, so the file is not blank but has no
    // table to show and counts as empty.
    execute(QStringLiteral("counter.db"), "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT); DROP TABLE t;");
    DatabaseViewerController sequenceOnly(QStringLiteral("counter.db"), m_dir.path());
    await(sequenceOnly.initialize());
    EXPECT_EQ(sequenceOnly.message(), QStringLiteral("Database is empty or not found"));
}

TEST_F(DatabaseViewer, IsNotOfferedAgainstTheProductionService)
{
    QSignalSpy pages(&AppRouter::instance(), &AppRouter::pageRequested);
    // The environment is shared by the process and has to be set before show is called, as show
    // takes just the file name.
    ServiceConfiguration::useEnvironment({ApiEnvironment::Kind::Production, QStringLiteral("https://service.example"), QStringLiteral("k")});
    await(DatabaseViewerController::show(storeFile()));
    EXPECT_EQ(pages.count(), 0);
}

// A large table asked for first and a small one next: the small one's rows stay whichever read
// finishes last, and the table screen's closing drops a read still on its way.
TEST_F(DatabaseViewer, AnOlderReadFinishingLateIsDropped)
{
    execute(QStringLiteral("tables.db"),
            "CREATE TABLE big (note TEXT); CREATE TABLE small (code TEXT); INSERT INTO small VALUES ('ONLY');"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000)"
            " INSERT INTO big SELECT 'row ' || i FROM n;");
    DatabaseViewerController viewer(QStringLiteral("tables.db"), m_dir.path());
    await(viewer.initialize());
    ASSERT_EQ(viewer.state(), DatabaseViewerController::State::Loaded);

    // A QCoro task starts running when it is called, so this read is under way before the small
    // one is asked for; the 200000 rows keep it busy.
    QCoro::Task<> older = viewer.loadTable(QStringLiteral("big"));
    await(viewer.loadTable(QStringLiteral("small")));
    // Waiting for the older read as well makes sure that its late result has had its chance to
    // overwrite the rows.
    await(std::move(older));
    ASSERT_EQ(viewer.state(), DatabaseViewerController::State::TableLoaded);
    EXPECT_EQ(viewer.rows()->columns(), QStringList{QStringLiteral("code")});
    EXPECT_EQ(viewer.rows()->rowCount(), 1);
    EXPECT_FALSE(viewer.isLoadingTable());

    QCoro::Task<> leftBehind = viewer.loadTable(QStringLiteral("big"));
    viewer.resetTable();
    await(std::move(leftBehind));
    EXPECT_EQ(viewer.state(), DatabaseViewerController::State::Loaded);
    // The columns are still those of "small": resetTable changes the state but leaves the model's
    // contents, and the dropped read does not touch them.
    EXPECT_EQ(viewer.rows()->columns(), QStringList{QStringLiteral("code")});
}
