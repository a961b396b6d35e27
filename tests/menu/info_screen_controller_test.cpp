/*
 * Checks the information screen's version line and its way to the log files, with the dialog and
 * the file opener replaced by recorders. makeController passes in a folder, an environment name
 * and two callbacks: one notes the page and its entries and returns the prepared answer, the other
 * notes the path to open. A test sets answer before it awaits openLogger, then reads shown,
 * entries and opened.
 */
#include "menu/info_screen_controller.h"

#include "app_localizations.h"
#include "support/await.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

class InfoScreenControllerTest : public ::testing::Test
{
protected:
    std::unique_ptr<InfoScreenController> makeController(const QString &folder, bool production = false)
    {
        InfoScreenController::Services services{folder,
                                                [this](QUrl source, QVariantMap properties) -> QCoro::Task<QVariant> {
                                                    shown << source.fileName();
                                                    // Replaced on each call, while shown and opened keep
                                                    // growing through a test.
                                                    entries = properties.value(QStringLiteral("entries")).toList();
                                                    co_return answer;
                                                },
                                                [this](const QString &path) { opened << path; }};
        return std::make_unique<InfoScreenController>(services, production ? QStringLiteral("PROD") : QStringLiteral("TEST"), production,
                                                      QStringLiteral("1.0.0"));
    }

    QTemporaryDir dir;
    QStringList shown;
    QVariantList entries;
    QStringList opened;
    // What the list page hands back. Left unset, it is an invalid QVariant and stands for leaving
    // the list without a choice.
    QVariant answer;
};

} // namespace

TEST_F(InfoScreenControllerTest, TheVersionLineNamesTheEnvironmentAndOnlyProductionKeepsTheLogsClosed)
{
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));
    EXPECT_EQ(makeController(dir.path())->versionLine(), QStringLiteral("رقم الإصدار: 1.0.0 TEST"));
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    const auto test = makeController(dir.path());
    EXPECT_EQ(test->versionLine(), QStringLiteral("Build Version: 1.0.0 TEST"));
    EXPECT_TRUE(test->canOpenLogs());

    // Uses the same existing folder as the test environment above, so it is the production flag
    // that keeps the list from being shown, not a missing folder.
    const auto production = makeController(dir.path(), true);
    EXPECT_FALSE(production->canOpenLogs());
    await(production->openLogger());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(InfoScreenControllerTest, TheChosenLogOpensAndLeavingTheListOpensNothing)
{
    const QString logs = dir.filePath(QStringLiteral("logs"));
    ASSERT_TRUE(QDir().mkpath(logs));
    // answer is still unset here, so the first two calls show the list and must open no file.
    const auto controller = makeController(logs);

    // An empty folder still shows the list, with no entry.
    await(controller->openLogger());
    EXPECT_EQ(shown, QStringList{QStringLiteral("LogListScreen.qml")});
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    for (const char *name : {"app-1.log", "app-2.log"}) {
        QFile file(logs + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The order of an unsorted listing depends on the file system, so the expectation is taken
    // from the same kind of listing and reversed, not written out as fixed names.
    QStringList listing = QDir(logs).entryList(QDir::Files, QDir::Unsorted);
    std::ranges::reverse(listing);
    await(controller->openLogger());
    // Asserted, because the loop below uses the same index in listing.
    ASSERT_EQ(entries.size(), 2);
    // The list shows names and hands back full paths, in the reverse of the folder's listing order.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].toMap().value(QStringLiteral("name")).toString(), listing[i]);
        EXPECT_EQ(entries[i].toMap().value(QStringLiteral("path")).toString(), logs + QLatin1Char('/') + listing[i]);
    }
    EXPECT_TRUE(opened.isEmpty());

    // From here on the list page returns a path, as if the second log had been chosen.
    answer = logs + QStringLiteral("/app-2.log");
    await(controller->openLogger());
    EXPECT_EQ(opened, QStringList{logs + QStringLiteral("/app-2.log")});

    // No logs folder: no list at all.
    shown.clear();
    // shown was emptied first because it still held the three earlier openings; the new controller
    // points at a folder that was not created.
    await(makeController(dir.filePath(QStringLiteral("missing")))->openLogger());
    EXPECT_TRUE(shown.isEmpty());
}
