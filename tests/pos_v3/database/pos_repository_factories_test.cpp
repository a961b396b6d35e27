/*
 * Checks what the database controller hands out: repositories that hold on to the language current
 * when they were made, and a cursor dao tied to the controller's open database.
 */
#include "app_localizations.h"
#include "pos_v3/database/daos/pos_master_data_load_state_dao.h"
#include "pos_v3/database/pos_database_controller.h"
#include "support/await.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class POSRepositoryFactoriesTest : public ::testing::Test
{
protected:
    // The language belongs to one application-wide instance, so a test that leaves it at ar would
    // affect those run after it.
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    POSDatabaseController controller() { return POSDatabaseController(QStringLiteral("factories"), m_dir.path()); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(POSRepositoryFactoriesTest, RepositoriesKeepTheLanguageTheyWereMadeUnder)
{
    auto factory = controller();
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    const auto english = await(factory.getPOSTransactionRepository());
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));
    const auto arabic = await(factory.getPOSTransactionRepository());
    const auto shifts = await(factory.getPOSShiftRepository());

    EXPECT_EQ(english->languageKey(), "en");
    EXPECT_EQ(arabic->languageKey(), "ar");
    EXPECT_EQ(shifts->languageKey(), "ar");
}

TEST_F(POSRepositoryFactoriesTest, TheCursorDaoIsTheOpenDatabasesOwn)
{
    auto factory = controller();
    const auto first = await(factory.getMasterDataLoadStateDao());
    const auto second = await(factory.getMasterDataLoadStateDao());
    EXPECT_EQ(first, second);
    // Comparing addresses shows that the dao uses the same database object, not a second one
    // opened on the same file.
    EXPECT_EQ(&first->database(), await(factory.database()).get());
}
