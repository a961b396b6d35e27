/*
 * Shows the viewer's QML screens over a store file and captures a picture of each: the table list,
 * the rows of one table, and the message for a missing file. The fixture fills the file and
 * initializes the controller before a scene is shown, and the screens receive the controller as a
 * required window property. The tests run once per language, with the language set on the shared
 * localization object.
 */
#include "database/database_viewer_controller.h"

#include "controls/app_dialog_service.h"
#include "pos_v3/database/pos_database_controller.h"
#include "support/await.h"
#include "support/scene_window.h"
#include "support/test_time.h"

#include <QTemporaryDir>

namespace {

// The viewer over a real store file holding a few countries.
class DatabaseViewerScreenshot : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }

    void SetUp() override
    {
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        POSDatabaseController store(QStringLiteral("Demo"), m_dir.path());
        auto database = await(store.database());
        // The NULL date and the title with a line break put both special cell forms into the rows
        // picture. OR REPLACE lets a country already under the same key be overwritten instead of
        // failing the insert.
        await(database->run([](SqlConnection &connection) {
            connection.executeScript(QStringLiteral(
                "INSERT OR REPLACE INTO POSCountryEntity (code, id, title, lastUpdateLocal) VALUES "
                "('EG', 'C-1', 'Egypt', '2024-03-05T10:00:00.000Z'), ('SA', 'C-2', 'Saudi Arabia', NULL), "
                "('JO', 'C-3', 'Jordan\nHashemite Kingdom', '2024-03-06T11:30:00.000Z');"));
        }));
        m_fileName = store.dbName();
        m_viewer = std::make_unique<DatabaseViewerController>(m_fileName, m_dir.path());
        await(m_viewer->initialize());
    }

    // The localization object outlives the test, so English is put back for whichever test runs
    // next.
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    QTemporaryDir m_dir;
    QString m_fileName;
    std::unique_ptr<DatabaseViewerController> m_viewer;
    AppDialogService m_dialogs{nullptr};
    // Declared after the viewer so that it is destroyed first: the scene's QML holds a plain
    // pointer to the viewer.
    SceneWindow m_scene;
};

} // namespace

TEST_P(DatabaseViewerScreenshot, TablesOfAStoreFileAndTheRowsOfOne)
{
    // The variant carries the bare pointer, and the fixture keeps ownership.
    const QVariantMap properties{{QStringLiteral("viewer"), QVariant::fromValue(m_viewer.get())}};
    ASSERT_TRUE(m_scene.show(QStringLiteral("required property DatabaseViewerController viewer\n"
                                            "DatabaseViewerScreen { anchors.fill: parent; controller: window.viewer }"),
                             QSize(900, 700), properties));
    EXPECT_TRUE(m_scene.find(QStringLiteral("tableList")));
    m_scene.capture(QStringLiteral("database_viewer_tables"));

    ASSERT_TRUE(m_scene.show(QStringLiteral("required property DatabaseViewerController viewer\n"
                                            "TableViewerScreen { anchors.fill: parent; controller: window.viewer; tableName: \"POSCountryEntity\" }"),
                             QSize(900, 700), properties));
    // The test does not call loadTable itself; the screen starts the load from its tableName, so
    // the picture has to wait for the rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_viewer->state() == DatabaseViewerController::State::TableLoaded; }, TestTime::limit(5000)));
    EXPECT_TRUE(m_scene.find(QStringLiteral("tableRows")));
    m_scene.capture(QStringLiteral("database_viewer_rows"));
}

TEST_P(DatabaseViewerScreenshot, MissingFileShowsItsMessage)
{
    DatabaseViewerController missing(QStringLiteral("POS-nobody.db"), m_dir.path());
    await(missing.initialize());
    const QVariantMap properties{{QStringLiteral("viewer"), QVariant::fromValue(&missing)}};
    ASSERT_TRUE(m_scene.show(QStringLiteral("required property DatabaseViewerController viewer\n"
                                            "DatabaseViewerScreen { anchors.fill: parent; controller: window.viewer }"),
                             QSize(900, 700), properties));
    EXPECT_TRUE(m_scene.find(QStringLiteral("databaseMessage")));
    m_scene.capture(QStringLiteral("database_viewer_missing"));
    // The controller is a local while the scene belongs to the fixture, so the scene must close
    // before the controller goes out of scope.
    m_scene.close();
}

INSTANTIATE_TEST_SUITE_P(Languages, DatabaseViewerScreenshot, ::testing::Values("en", "ar"));
