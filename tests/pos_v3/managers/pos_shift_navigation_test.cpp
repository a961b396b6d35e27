/*
 * Checks how the till gets from an open shift to a screen, and how the screen for closing a shift
 * reports back. The fixture stores a shift but not its profile, and replaces the user interface
 * with hooks that record questions, downloads and routes. navigate() passes these hooks to the
 * navigation, which may ask for a download, then opens the session, lets the builder choose the
 * route and pushes it. The download hook runs the real master data controller against the fake
 * service, so a successful one truly fills the store that the session is opened from.
 */
#include "pos_v3/managers/pos_shift_navigation.h"

#include "pos_v3/master_data/master_data_controller.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"

#include <gtest/gtest.h>

using namespace POSSessionFixture;

namespace {

const QString kScreen = QStringLiteral("/pos/sales");

// A till with an open shift whose profile's settings never reached the store, against the fake
// service that holds them.
class POSShiftNavigationTest : public POSServiceTest
{
protected:
    void SetUp() override
    {
        POSServiceTest::SetUp();
        useEnglish();
        // The profile is not stored here, so opening a session fails for missing profile data
        // until a download has brought it.
        openShiftOf(*manager);
    }

    void TearDown() override
    {
        // The manager is a member and would otherwise live until the fixture object is destroyed,
        // which is after the base class has torn down its part.
        manager.reset();
        POSServiceTest::TearDown();
    }

    // The result points at members of the fixture, so it must not be used after the test has
    // ended.
    ScreenServices services()
    {
        ScreenServices result;
        result.appModel = &model;
        result.presenter = &presenter;
        result.pushRouteAndWait = [this](QString route) -> QCoro::Task<> {
            routes << route;
            // Stands for what the cashier does while the screen is open. The task ends right after
            // it, which the caller sees as the screen having closed.
            if (whileShown)
                whileShown();
            co_return;
        };
        return result;
    }

    POSProfileDownload download()
    {
        // The answers are read from the fixture when the hooks run, so a test can change "online"
        // and "accept" between two navigations.
        return POSProfileDownload{
            .isOnline = [this] { return online; },
            .confirm = [this](QString title, QString, QString) -> QCoro::Task<bool> {
                questions << title;
                co_return accept;
            },
            .downloadDialog = [this](QString profileId, std::shared_ptr<const POSClient> client,
                                     std::shared_ptr<POSCacheClient> cache, UnauthorizedHandler policy) -> QCoro::Task<> {
                downloads << profileId;
                // The controller lives in the coroutine's frame and so stays alive until load()
                // has finished. The device id is fixed, which avoids looking up the real one.
                MasterDataController controller(profileId, std::move(client), std::move(cache), std::move(policy),
                                                []() -> QCoro::Task<QString> { co_return QStringLiteral("DEVICE-1"); });
                co_await controller.load();
            },
        };
    }

    void navigate()
    {
        const POSScreenBuilder builder = [this](const POSSessionPtr &session) {
            built << session;
            return kScreen;
        };
        await(POSShiftNavigation::navigateWithPosShift(&context, services(), builder, manager.get(), download()));
    }

    QStringList errorTitles() const
    {
        QStringList titles;
        for (const auto &dialog : presenter.errorDialogs)
            titles << dialog.title;
        return titles;
    }

    QTemporaryDir folder;
    std::unique_ptr<POSSessionManager> manager = std::make_unique<POSSessionManager>(QStringLiteral("acme"), kUser, nullptr, folder.path());
    QObject context;
    FakePolicyPresenter presenter;
    bool online = true;
    bool accept = true;
    QStringList questions;
    QStringList downloads;
    QStringList routes;
    QList<POSSessionPtr> built;
    std::function<void()> whileShown;
};

const QString kMissing = QStringLiteral("The settings of the profile MAIN-TILL are not stored on this device.");
const QString kQuestion = QStringLiteral("The POS profile's settings are not on this device. Download them now?");

// The session handed to the builder must be the manager's own, which shows that it was opened
// after the download and not built separately.
TEST_F(POSShiftNavigationTest, MissingProfileSettingsAreDownloadedOnceTheCashierAgrees)
{
    navigate();

    EXPECT_EQ(questions, QStringList{kQuestion});
    EXPECT_EQ(downloads, QStringList{kProfile});
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(built.first()->sessionProfileId(), kProfile);
    EXPECT_EQ(built.first(), manager->session());
    EXPECT_EQ(routes, QStringList{kScreen});
    EXPECT_TRUE(presenter.errorDialogs.empty());
}

// Each case stops at a different point: the question is refused, the question is not even asked
// while offline, or the download runs but the profile request fails. All three end with the same
// error.
TEST_F(POSShiftNavigationTest, WithoutTheDownloadTheMissingProfileIsShownAndNothingOpens)
{
    struct Case
    {
        const char *name;
        bool online;
        bool accept;
        bool serviceFails;
        bool asked;
        bool downloaded;
    };
    const Case cases[] = {
        {"declined", true, false, false, true, false},
        {"offline", false, true, false, false, false},
        {"download failed", true, true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        online = c.online;
        accept = c.accept;
        questions.clear();
        downloads.clear();
        presenter.errorDialogs.clear();
        service.clearFaults();
        if (c.serviceFails) {
            FakeService::Fault refused;
            refused.status = 500;
            // Only the request for the profile itself is refused, and that is enough to leave the
            // settings missing.
            service.fault(QStringLiteral("GET"), QStringLiteral("/api/pos/masterdata"), refused);
        }

        navigate();

        EXPECT_EQ(questions.size(), c.asked ? 1 : 0);
        EXPECT_EQ(downloads.size(), c.downloaded ? 1 : 0);
        ASSERT_FALSE(presenter.errorDialogs.empty());
        // The last dialog is the one compared, so any shown earlier, for example by the failed
        // download, do not matter.
        EXPECT_EQ(presenter.errorDialogs.back().title, kMissing) << errorTitles().join(QLatin1Char('|')).toStdString();
        // The builder's sessions and the routes are not cleared between the cases, so they must
        // stay empty through all of them.
        EXPECT_TRUE(built.isEmpty());
        EXPECT_TRUE(routes.isEmpty());
        EXPECT_EQ(manager->session(), nullptr);
    }
}

// The result tells whether the shift was closed while the screen was open, not merely that the
// screen was shown. The first call leaves the shift open and gives false; the second closes it
// from within the screen and gives true.
TEST_F(POSShiftNavigationTest, TheScreenThatAskedClosesOnlyOnceTheShiftWasClosed)
{
    const auto closeShift = [this] {
        auto shifts = await(manager->databaseController().getPOSShiftRepository());
        await(shifts->setShiftAsClosed(openShift().openShiftId));
    };
    EXPECT_FALSE(await(POSShiftNavigation::openCloseShift(&context, services(), manager.get())));
    EXPECT_EQ(routes, QStringList{POSShiftNavigation::closeShiftRoute()});

    whileShown = closeShift;
    EXPECT_TRUE(await(POSShiftNavigation::openCloseShift(&context, services(), manager.get())));

    // Without a shift to begin with the screen only says so.
    EXPECT_FALSE(await(POSShiftNavigation::openCloseShift(&context, services(), manager.get())));
    // The route is pushed in the third call too, and whileShown runs again, yet the answer is
    // false because no shift was open at the start.
    EXPECT_EQ(routes.size(), 3);
}

} // namespace
