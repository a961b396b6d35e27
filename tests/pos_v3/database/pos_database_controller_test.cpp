#include "pos_v3/database/pos_database_controller.h"
#include "support/await.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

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

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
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
    // The cache holds one database: going back opens the first file again.
    auto acmeAgain = await(controller(QStringLiteral("acme")).database());
    EXPECT_NE(acmeAgain, acme);
    EXPECT_EQ(acmeAgain->path(), acme->path());
}

TEST_F(POSDatabaseControllerTest, RefusesCodesThatCouldLeaveTheFolder)
{
    for (const QString &code : {QString(), QStringLiteral(".."), QStringLiteral("../acme"), QStringLiteral("a/b"),
                               QStringLiteral("a\\b"), QStringLiteral("c:acme"), QStringLiteral(".hidden"),
                               QStringLiteral("acme\n"), QStringLiteral("ac*me"), QStringLiteral("ac me")}) {
        SCOPED_TRACE(code.toStdString());
        const auto error = awaitFailure(controller(code).database());
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find("organisation code"), std::string::npos);
    }
    EXPECT_EQ(m_failures.size(), 10);
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(POSDatabaseControllerTest, NewerFileIsRefusedAndLeftUntouched)
{
    const QString path = m_dir.filePath(QStringLiteral("POS-acme.db"));
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &handle), SQLITE_OK);
    sqlite3_exec(handle, "CREATE TABLE Future (x); INSERT INTO Future VALUES (1); PRAGMA user_version = 16;", nullptr,
                 nullptr, nullptr);
    sqlite3_close(handle);
    const QByteArray before = fileHash(path);

    const auto error = awaitFailure(controller(QStringLiteral("acme")).database());
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("schema version 16"), std::string::npos);
    ASSERT_EQ(m_failures.size(), 1);
    EXPECT_EQ(fileHash(path), before);
}

} // namespace
