/*
 * Renders two master data downloads side by side, one finished and one stopped halfway, and checks
 * what their views show in English and then Arabic. The fixture logs an AppModel in against the
 * fake service and builds controllers that share one client and one cache. The item route answers
 * in three pages, and m_release holds back the last one, so the test decides when a download may
 * end. In each language the finished download runs first with the gate open. The gate is then
 * closed for the running one and opened again once the picture is taken.
 */
#include "pos_v3/master_data/master_data_controller.h"

#include "app_model.h"
#include "in_memory_credential_store.h"
#include "pos_routes.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_policy_presenter.h"
#include "support/fake_service_test.h"
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "support/test_time.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <atomic>
#include <thread>

namespace {

// The object names are the keys the test looks the two views up by. Only the finished view asks
// for focus, which the later check on its OK button depends on.
const QByteArray kScene = R"(
import QtQuick
import QtQuick.Window
import Vendora

Window {
    id: window
    required property MasterDataController finishedDownload
    required property MasterDataController runningDownload
    width: 760
    height: 420
    visible: true
    color: AppTheme.grey

    Row {
        anchors.centerIn: parent
        spacing: 40
        MasterDataLoader { objectName: "finished"; controller: window.finishedDownload; focus: true }
        MasterDataLoader { objectName: "running"; controller: window.runningDownload; focus: false }
    }
}
)";

class MasterDataLoaderScreenshot : public FakeServiceTest
{
protected:
    static void SetUpTestSuite() { Screenshots::prepareViews(); }

    void SetUp() override
    {
        FakeServiceTest::SetUp();
        clearPreferences();
        ASSERT_TRUE(m_dir.isValid());
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        AppModel::LoginDetails details;
        details.token = kToken;
        await(m_model.logIn(details));
    }

    // An ASSERT can leave the test while the item handler is still looping on m_release, so the
    // gate is opened before the base class tears down. The language belongs to a shared instance
    // and would otherwise stay Arabic for the tests that follow.
    void TearDown() override
    {
        m_release = true;
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        FakeServiceTest::TearDown();
    }

    std::unique_ptr<MasterDataController> download(const QString &profileId)
    {
        return std::make_unique<MasterDataController>(profileId, m_client, m_cache,
                                                      UnauthorizedHandler(m_presenter, []() -> QCoro::Task<> { co_return; }),
                                                      []() -> QCoro::Task<QString> { co_return QStringLiteral(" macId"); });
    }

    // Item pages of 40, 20 and then 0 items left; the last one waits until the test lets it go.
    void serveItemsInThreePages()
    {
        service.handle(QStringLiteral("GET"), QStringLiteral("/api/pos/masterdata/items"), [this](const FakeService::Request &request) {
            const QString page = QUrlQuery(request.query).queryItemValue(QStringLiteral("page"));
            if (page == QStringLiteral("slow-3")) {
                while (!m_release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // The first request has no page and reports 40 left, "slow-2" reports 20 and "slow-3"
            // reports 0. The items array stays empty because progress is driven by numLeft alone.
            const qint64 numLeft = page.isEmpty() ? 40 : page == QStringLiteral("slow-2") ? 20 : 0;
            const QString next = page.isEmpty() ? QStringLiteral("slow-2") : QStringLiteral("slow-3");
            const QJsonObject data{{QStringLiteral("nextPage"), next}, {QStringLiteral("numLeft"), numLeft}, {QStringLiteral("items"), QJsonArray{}}};
            return FakeService::Response{200, QJsonDocument(QJsonObject{{QStringLiteral("data"), data}}).toJson(QJsonDocument::Compact)};
        });
    }

    QTemporaryDir m_dir;
    AppModel m_model{std::make_shared<InMemoryCredentialStore>()};
    // Members are initialised in the order they are declared: the client needs m_model, and the
    // cache below needs the path of m_dir, so both must stay above their users.
    std::shared_ptr<const POSClient> m_client = std::make_shared<POSClient>(makeLogger(QStringLiteral("LoaderShot")), m_model);
    std::shared_ptr<POSCacheClient> m_cache =
        std::make_shared<POSCacheClient>(POSDatabaseController(QStringLiteral("loader"), m_dir.path()));
    FakePolicyPresenter m_presenter;
    // Atomic because the handler polls it while the test body changes it.
    std::atomic_bool m_release = false;
    LogCapture m_log;
};

} // namespace

TEST_F(MasterDataLoaderScreenshot, RowsShowCompletedFailedAndRunningSteps)
{
    // The 500 makes the item price step fail, yet load() still finishes and can be awaited, so a
    // completed and a failed row appear in one view.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/masterdata/item-prices"),
                   QJsonObject{{QStringLiteral("data"), QJsonValue::Null},
                               {QStringLiteral("errorMessage"), QStringLiteral("The price list is being rebuilt")}},
                   500);
    serveItemsInThreePages();
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        SCOPED_TRACE(language.toStdString());
        AppLocalizations::instance().setCurrentLanguage(language);
        // With the gate open the third page is answered without waiting; otherwise the await below
        // would never return.
        m_release = true;
        auto finished = download(QStringLiteral("FINISHED-") + language);
        await(finished->load());
        ASSERT_EQ(finished->itemPriceStep()->state(), MasterDataStep::State::Failed);

        // Must be closed before the second download starts, or its third page could slip through
        // and leave nothing running to photograph.
        m_release = false;
        auto running = download(QStringLiteral("RUNNING-") + language);
        // A QCoro task starts when it is called, so the download advances while qWaitFor runs the
        // event loop. After the second page 20 of 40 items are left, which is the progress of 0.5
        // waited for.
        QCoro::Task<> loading = running->load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return running->itemStep()->progress() == 0.5; }, TestTime::limit(5000)));

        // Declared after both controllers so that it is destroyed before them, also when an ASSERT
        // returns early, and no view outlives the controller it is bound to.
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The scene declares both properties as required, so they have to be set before loadData
        // or the window is not created.
        engine.setInitialProperties({{QStringLiteral("finishedDownload"), QVariant::fromValue(finished.get())},
                                     {QStringLiteral("runningDownload"), QVariant::fromValue(running.get())}});
        engine.loadData(kScene, QUrl(QStringLiteral("qrc:/master_data/Scene.qml")));
        ASSERT_FALSE(engine.rootObjects().isEmpty()) << m_log.lines().join(QLatin1Char('\n')).toStdString();
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, TestTime::limit(5000)));
        QTest::qWait(300);
        // An item has active focus only in an active window, so the focus check below needs this
        // as well as the picture.
        ASSERT_TRUE(Screenshots::activate(*window));
        EXPECT_TRUE(Screenshots::save(*window, QStringLiteral("master_data_loader")));

        auto *finishedView = window->findChild<QQuickItem *>(QStringLiteral("finished"));
        // A QPointer becomes null if the view is destroyed while the event loop runs, which lets
        // the test check it again after the download has ended.
        const QPointer<QQuickItem> runningView = window->findChild<QQuickItem *>(QStringLiteral("running"));
        ASSERT_NE(finishedView, nullptr);
        ASSERT_NE(runningView, nullptr);
        auto *finishedOk = finishedView->findChild<QQuickItem *>(QStringLiteral("okButton"));
        EXPECT_TRUE(finishedOk->isVisible());
        EXPECT_TRUE(finishedOk->hasActiveFocus()) << "Enter closes the finished dialog";
        EXPECT_FALSE(runningView->findChild<QQuickItem *>(QStringLiteral("okButton"))->isVisible());

        m_release = true;
        // Page three now reports 0 left and the item step completes. The OK button, hidden until
        // now, must appear in the same view without a reload.
        await(std::move(loading));
        EXPECT_EQ(running->itemStep()->state(), MasterDataStep::State::Completed);
        ASSERT_NE(runningView, nullptr);
        EXPECT_TRUE(runningView->findChild<QQuickItem *>(QStringLiteral("okButton"))->isVisible());
    }
}
