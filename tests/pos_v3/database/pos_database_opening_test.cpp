#include "app_localizations.h"
#include "pos_v3/database/pos_database_controller.h"
#include "pos_v3/database/pos_store_clean_close.h"
#include "sqlite_file.h"
#include "support/await.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace {

// A store as this app leaves it, closed again.
void makeStoreAt(const QString &file)
{
    await(POSDatabase::open(file));
    SqliteFile::run(file, QStringLiteral("INSERT INTO POSTranslationEntity VALUES ('en', 'CUST-1', 'Walk-in');"));
}

class POSDatabaseOpeningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppLocalizations::instance().loadTranslations();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        POSDatabaseController::setOpenFailureHandler([this](const QString &message) { m_failures << message; });
    }
    void TearDown() override { POSDatabaseController::setOpenFailureHandler({}); }

    QString path() const { return m_dir.filePath(QStringLiteral("POS-acme.db")); }

    // Opening is refused with the translated text, and the refusal reached the dialog.
    void expectRefused(const QString &text)
    {
        const auto error = awaitFailure(POSDatabaseController(QStringLiteral("acme"), m_dir.path()).database());
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(QString::fromStdString(*error).contains(text)) << *error;
        ASSERT_EQ(m_failures.size(), 1);
        EXPECT_EQ(m_failures.front().toStdString(), *error);
    }

    QTemporaryDir m_dir;
    QStringList m_failures;
};

struct RefusedFile
{
    const char *name;
    std::function<void(const QString &path)> prepare;
    const char *text;
};

void PrintTo(const RefusedFile &file, std::ostream *out)
{
    *out << file.name;
}

// Writes bytes over a table's first page, as a failing disk or another program might.
void overwriteRootPage(const QString &path, const QString &table, qint64 offset)
{
    const qint64 pageSize = SqliteFile::value(path, "PRAGMA page_size").toLongLong();
    const qint64 page =
        SqliteFile::value(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(table)).toLongLong();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek((page - 1) * pageSize + offset);
    file.write(QByteArray(64, '\xA5'));
}

void corruptTablePage(const QString &path)
{
    QStringList sales;
    for (int number = 1; number <= 40; ++number)
        sales << QStringLiteral("(%1, 'Sales', 'SHIFT-1', 'cashier', 'dev-1', 'CUST-1', 5, 0, 'EGP', 'now', 0, 0, 0)").arg(number);
    SqliteFile::run(path, QStringLiteral("INSERT INTO POSTransactionEntity (dbTransactionId, transactionType, shiftId, userId, deviceId, customerId, grandTotal, changeAmount, currency, timestamp, forceOnline, grandTotalDiscountPercentage, grandTotalDiscountValue) VALUES ")
                              + sales.join(QLatin1Char(',')) + QLatin1Char(';'));
    overwriteRootPage(path, QStringLiteral("POSTransactionEntity"), 8);
}

// A catalogue table's first page made unreadable: its page type is no kind of page.
void damageCataloguePage(const QString &path)
{
    overwriteRootPage(path, QStringLiteral("POSItemEntity"), 0);
}

// Leaves a change in the store's write-ahead log, as a till that stopped without closing the store does.
void leaveChangeInLog(const QString &path)
{
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO POSTranslationEntity VALUES ('ar', 'CUST-1', 'Walk-in');", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
}

class POSDatabaseRefusedFileTest : public POSDatabaseOpeningTest, public ::testing::WithParamInterface<RefusedFile>
{
};

// Each file is refused before anything is written: its bytes and the files beside it stay as they were.
TEST_P(POSDatabaseRefusedFileTest, IsRefusedWithItsReasonAndLeftUntouched)
{
    GetParam().prepare(path());
    const QStringList filesBefore = QDir(m_dir.path()).entryList(QDir::Files);
    const QByteArray before = SqliteFile::hash(path());

    expectRefused(QString::fromUtf8(GetParam().text));

    EXPECT_EQ(SqliteFile::hash(path()), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Files, POSDatabaseRefusedFileTest,
    ::testing::Values(
        RefusedFile{"NewerVersion",
                    [](const QString &path) { SqliteFile::run(path, "CREATE TABLE Future (x); PRAGMA user_version = 16;"); },
                    "newer version of the app (schema version 16)"},
        RefusedFile{"VersionZeroHoldingTables",
                    [](const QString &path) { SqliteFile::run(path, "CREATE TABLE Other (x); INSERT INTO Other VALUES (1);"); },
                    "is not a sales database this app can use"},
        RefusedFile{"MissingTable",
                    [](const QString &path) {
                        makeStoreAt(path);
                        SqliteFile::run(path, "DROP TABLE POSPaymentEntryEntity;");
                    },
                    "is not a sales database this app can use"},
        RefusedFile{"MissingColumn",
                    [](const QString &path) {
                        makeStoreAt(path);
                        SqliteFile::run(path, "ALTER TABLE POSTransactionEntity DROP COLUMN notes;");
                    },
                    "is not a sales database this app can use"},
        RefusedFile{"ColumnNoLongerRequired",
                    [](const QString &path) {
                        makeStoreAt(path);
                        SqliteFile::run(path, "DROP TABLE POSShiftAmountEntity; CREATE TABLE POSShiftAmountEntity (dbAmountId INTEGER PRIMARY KEY AUTOINCREMENT, dbShiftId INTEGER NOT NULL, paymentMethod TEXT, amount REAL NOT NULL);");
                    },
                    "is not a sales database this app can use"},
        RefusedFile{"MissingView",
                    [](const QString &path) {
                        makeStoreAt(path);
                        SqliteFile::run(path, "DROP VIEW POSItemView;");
                    },
                    "is not a sales database this app can use"},
        RefusedFile{"DamagedPage",
                    [](const QString &path) {
                        makeStoreAt(path);
                        corruptTablePage(path);
                    },
                    "is damaged"},
        // Damage the store's own last clean close did not leave: every page is read.
        RefusedFile{"DamagedCataloguePageAfterTheStoreClosed",
                    [](const QString &path) {
                        makeStoreAt(path);
                        damageCataloguePage(path);
                    },
                    "is damaged"},
        RefusedFile{"DamagedCataloguePageWithChangesLeftInTheLog",
                    [](const QString &path) {
                        makeStoreAt(path);
                        damageCataloguePage(path);
                        POSStoreCleanClose::note(path);
                        leaveChangeInLog(path);
                    },
                    "is damaged"},
        // The till's own rows are read at every open, even of a file as the store closed it.
        RefusedFile{"DamagedSalesPageOfAFileAsTheStoreClosedIt",
                    [](const QString &path) {
                        makeStoreAt(path);
                        corruptTablePage(path);
                        POSStoreCleanClose::note(path);
                    },
                    "is damaged"},
        RefusedFile{"NotADatabase",
                    [](const QString &path) {
                        QFile file(path);
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        file.write(QByteArray(8192, '\x5A'));
                    },
                    "is damaged"}),
    [](const auto &info) { return std::string(info.param.name); });

// A newer file whose last changes are still in its write-ahead log: reading its version must not
// merge the log into the file or delete it.
TEST_F(POSDatabaseOpeningTest, NewerFileKeepsItsWriteAheadLog)
{
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode = WAL; CREATE TABLE Future (x); INSERT INTO Future VALUES (1);"
                                  "PRAGMA user_version = 16;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    const QString log = path() + QStringLiteral("-wal");
    ASSERT_GT(QFileInfo(log).size(), 0);
    const QByteArray fileBefore = SqliteFile::hash(path());
    const QByteArray logBefore = SqliteFile::hash(log);

    expectRefused(QStringLiteral("schema version 16"));

    EXPECT_EQ(SqliteFile::hash(path()), fileBefore);
    EXPECT_EQ(SqliteFile::hash(log), logBefore);
}

// Marks a file or folder immutable for as long as it lives: even root cannot write to it then.
class Immutable
{
public:
    explicit Immutable(const QString &path) : m_fd(::open(path.toLocal8Bit().constData(), O_RDONLY)) { set(true); }
    ~Immutable()
    {
        set(false);
        ::close(m_fd);
    }
    Immutable(const Immutable &) = delete;
    Immutable &operator=(const Immutable &) = delete;
    [[nodiscard]] bool isSet() const { return m_set; }

private:
    void set(bool on)
    {
        int flags = 0;
        if (ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0)
            return;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // Clearing must reach the ioctl too, or the folder outlives the test and nobody can remove it.
        const bool changed = ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        m_set = on && changed;
    }

    int m_fd;
    bool m_set = false;
};

class POSDatabaseReadOnlyTest : public POSDatabaseOpeningTest, public ::testing::WithParamInterface<bool>
{
};

// A store whose file, or whose folder, cannot be written to would take no sale: it is refused at open.
TEST_P(POSDatabaseReadOnlyTest, IsRefused)
{
    makeStoreAt(path());
    const QString readOnly = GetParam() ? m_dir.path() : path();
    const auto permissions = QFile::permissions(readOnly);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther);
    std::optional<Immutable> immutable;
    if (geteuid() == 0) {
        immutable.emplace(readOnly);
        if (!immutable->isSet())
            GTEST_SKIP() << "Running as root on a file system that cannot mark a file immutable";
    }

    expectRefused(QStringLiteral("can only be read"));
    immutable.reset();
    QFile::setPermissions(readOnly, permissions);
}

INSTANTIATE_TEST_SUITE_P(FileOrFolder, POSDatabaseReadOnlyTest, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "Folder" : "File"); });

TEST_F(POSDatabaseOpeningTest, SymbolicLinkIsRefused)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("store.db"));
    makeStoreAt(target);
    ASSERT_TRUE(QFile::link(target, path()));
    const QByteArray before = SqliteFile::hash(target);

    expectRefused(QStringLiteral("is a link to another file"));
    EXPECT_EQ(SqliteFile::hash(target), before);
}

} // namespace
