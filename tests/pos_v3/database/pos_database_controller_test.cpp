#include "app_localizations.h"
#include "pos_sample_sale.h"
#include "pos_v3/database/pos_database_controller.h"
#include "sqlite_file.h"
#include "support/await.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

namespace {

QCoro::Task<std::pair<std::shared_ptr<POSDatabase>, std::shared_ptr<POSDatabase>>> openTwiceTogether(
    POSDatabaseController first, POSDatabaseController second)
{
    auto a = first.database();
    auto b = second.database();
    auto databaseA = co_await std::move(a);
    auto databaseB = co_await std::move(b);
    co_return std::pair{databaseA, databaseB};
}

class POSDatabaseControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        POSDatabaseController::setOpenFailureHandler([this](const QString &message) { m_failures << message; });
    }
    void TearDown() override { POSDatabaseController::setOpenFailureHandler({}); }

    POSDatabaseController controller(const QString &code) { return POSDatabaseController(code, m_dir.path()); }

    QTemporaryDir m_dir;
    QStringList m_failures;
};

TEST_F(POSDatabaseControllerTest, NamesTheFileAfterTheLowerCasedCode)
{
    const auto acme = controller(QStringLiteral("ACME"));
    EXPECT_EQ(acme.dbName(), QStringLiteral("POS-acme.db"));
    auto database = await(POSDatabaseController(acme).database());
    EXPECT_EQ(database->path(), m_dir.filePath(QStringLiteral("POS-acme.db")));
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("POS-acme.db"))));
}

TEST_F(POSDatabaseControllerTest, OpeningsStartedTogetherShareOneOpen)
{
    const auto [first, second] = await(openTwiceTogether(controller(QStringLiteral("acme")), controller(QStringLiteral("acme"))));
    EXPECT_EQ(first, second);
    // A later controller of the same organisation takes the cached database.
    EXPECT_EQ(await(controller(QStringLiteral("acme")).database()), first);
}

TEST_F(POSDatabaseControllerTest, AnotherOrganisationGetsItsOwnFile)
{
    auto acme = await(controller(QStringLiteral("acme")).database());
    auto beta = await(controller(QStringLiteral("beta")).database());
    EXPECT_NE(acme, beta);
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("POS-beta.db"))));
    // Going back while the first database is still held takes that one again: one connection per file.
    EXPECT_EQ(await(controller(QStringLiteral("acme")).database()), acme);
    const QString acmePath = acme->path();
    acme.reset();
    beta = await(controller(QStringLiteral("beta")).database());
    EXPECT_EQ(await(controller(QStringLiteral("acme")).database())->path(), acmePath);
}

// Codes safe as file names keep them; any other code is encoded into a name that stays in the folder.
TEST_F(POSDatabaseControllerTest, EveryCodeNamesAFileInTheFolder)
{
    const QList<std::pair<QString, QString>> cases = {
        {"acme", "POS-acme.db"},
        {"Al-Nour_2.eg", "POS-al-nour_2.eg.db"},
        {"صيدلية", "POS-صيدلية.db"},
        {"ac me", "POS-ac%20me.db"},
        {"ac*me", "POS-ac%2Ame.db"},
        {"a.b c", "POS-a%2Eb%20c.db"},
        {"..", "POS-%2E%2E.db"},
        {"../acme", "POS-%2E%2E%2Facme.db"},
        {"a/b", "POS-a%2Fb.db"},
        {"a\\b", "POS-a%5Cb.db"},
        {"c:acme", "POS-c%3Aacme.db"},
        {".hidden", "POS-%2Ehidden.db"},
        {"acme\n", "POS-acme%0A.db"},
        {"50%", "POS-50%25.db"},
    };
    for (const auto &[code, fileName] : cases) {
        SCOPED_TRACE(code.toStdString());
        auto organisation = controller(code);
        EXPECT_EQ(organisation.dbName(), fileName);
        EXPECT_EQ(await(organisation.database())->path(), m_dir.filePath(fileName));
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("*.db")}, QDir::Files).size(), cases.size());
    EXPECT_TRUE(m_failures.isEmpty());

    EXPECT_TRUE(awaitFailure(controller(QString()).database()).has_value());
    EXPECT_EQ(m_failures.size(), 1);
}

// Repositories made before a switch of organisation (or a failed open of another one) and those
// made after it write to the same file at the same time: none of the sales may be refused.
class POSDatabaseSwitchTest : public POSDatabaseControllerTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(POSDatabaseSwitchTest, ConcurrentSalesAfterSwitchingBackAreAllStored)
{
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    const bool otherOpenFails = GetParam();
    auto before = await(controller(QStringLiteral("acme")).getPOSTransactionRepository());
    if (otherOpenFails) {
        SqliteFile::run(m_dir.filePath(QStringLiteral("POS-beta.db")), QStringLiteral("PRAGMA user_version = 99;"));
        EXPECT_TRUE(awaitFailure(controller(QStringLiteral("beta")).database()).has_value());
    } else {
        await(controller(QStringLiteral("beta")).database());
    }
    auto after = await(controller(QStringLiteral("acme")).getPOSTransactionRepository());

    constexpr int salesPerRepository = 200;
    std::vector<POSTransaction> sales;
    for (int number = 0; number < 2 * salesPerRepository; ++number)
        sales.push_back(sampleSale(number + 1));
    std::vector<QCoro::Task<POSShiftWrite>> writes;
    for (int number = 0; number < 2 * salesPerRepository; ++number)
        writes.push_back((number % 2 ? after : before)->createTransaction(sales[std::size_t(number)]));
    // Every write is awaited even when one fails, so the count says how many were refused.
    int stored = 0;
    for (auto &write : writes)
        stored += awaitFailure(std::move(write)).has_value() ? 0 : 1;
    EXPECT_EQ(stored, 2 * salesPerRepository);
    EXPECT_EQ(SqliteFile::value(m_dir.filePath(QStringLiteral("POS-acme.db")), "SELECT count(*) FROM POSTransactionEntity"),
              QString::number(2 * salesPerRepository));
}

INSTANTIATE_TEST_SUITE_P(ByOpeningAnotherOrganisationOrFailingTo, POSDatabaseSwitchTest, ::testing::Bool());

// Another program holding the write lock for a moment delays a sale; it does not refuse it.
TEST_F(POSDatabaseControllerTest, SaleWaitsForALockHeldElsewhere)
{
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    auto repository = await(controller(QStringLiteral("acme")).getPOSTransactionRepository());
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(m_dir.filePath(QStringLiteral("POS-acme.db")).toUtf8().constData(), &other), SQLITE_OK);
    // The app may be indexing what an earlier run wrote: this program waits its turn for the lock too.
    sqlite3_busy_timeout(other, TestTime::limit(5000));
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QTimer::singleShot(300, [other] { sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr); });

    POSTransaction sale = sampleSale(1);
    EXPECT_TRUE(await(repository->createTransaction(sale)));
    sqlite3_close(other);
}

} // namespace
