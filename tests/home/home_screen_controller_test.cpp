/*
 * Runs HomeScreenController against the fake service, with a real AppModel, offline controller and
 * till session manager around it. A test usually sets the answers or faults first, makes a
 * controller, awaits load(), reload() or a narrower call, and then reads the outcome from the
 * modules, the model, the presenter or the recorded routes. What has to outlast a controller lives
 * in the model and its credential store, so some tests replace the controller, or even the model,
 * and carry on from what was stored.
 */
#include "home/home_screen_controller.h"
#include "pos_v3/managers/pos_shift_navigation.h"
#include "pos_v3/database/pos_sample_sale.h"
#include "support/fake_online_flag.h"
#include "sync_ledger.h"

#include "app_localizations.h"
#include "app_router.h"
#include "app_model.h"
#include "app_offline_controller.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/pos_session_fixture.h"
#include "support/fake_policy_presenter.h"
#include "support/clean_preferences.h"
#include "support/fake_service_test.h"
#include "support/log_capture.h"
#include "support/test_time.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

// Answers that there is a connection and does nothing on start(), so a change of connection comes
// only from a test emitting statusChanged itself.
class StillChecker : public ReachabilityChecker
{
public:
    QCoro::Task<bool> hasConnection() override { co_return true; }
    void start() override {}
};

// Wraps a payload the way a successful answer carries it: the payload under data, no error message
// and no validation errors. A null payload stays as a JSON null, which one of the malformed
// answers relies on.
QJsonObject envelope(const QJsonValue &data)
{
    return {{QStringLiteral("data"), data}, {QStringLiteral("errorMessage"), QJsonValue::Null}, {QStringLiteral("validationErrors"), QJsonArray()}};
}

QJsonObject feature(const QString &id, const QString &title)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
}

// Only the request flag and the date differ between the tests. The controller compares the date
// with the fixture's fixed clock.
QJsonObject deletionData(bool hasRequest, const QString &willDeleteAt)
{
    return {{QStringLiteral("deleteAfterDays"), 30},
            {QStringLiteral("deletionReasons"), QJsonArray()},
            {QStringLiteral("hasDeletionRequest"), hasRequest},
            {QStringLiteral("enableUserDeletionRequest"), true},
            {QStringLiteral("willDeleteAt"), willDeleteAt}};
}

class HomeScreenControllerTest : public FakeServiceTest
{
protected:
    // Empties the preferences before signing in, so each test begins with the same signed-in
    // cashier and nothing left by an earlier one.
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        clearPreferences();
        loadDemoRoutes();
        AppModel::LoginDetails details;
        details.token = kToken;
        details.userId = QStringLiteral("cashier");
        await(model->logIn(details));
    }

    std::unique_ptr<HomeScreenController> makeController()
    {
        ScreenServices services;
        services.appModel = model.get();
        services.presenter = &presenter;
        // Each opened screen is closed again at once.
        services.pushRouteAndWait = [this](const QString &route) -> QCoro::Task<> {
            // The route is recorded before the hook runs, so it is in the list even when the hook
            // destroys the controller. The hook is how a test makes something happen while the
            // screen is open, such as opening a shift; when the coroutine returns, the caller
            // takes the screen as closed.
            pushedRoutes << route;
            if (whileScreenShown)
                whileScreenShown();
            co_return;
        };
        services.posSessionManager = [this] { return &tills; };
        // The clock reads the fixture's `now` on each call, so dates are judged against 10 May
        // 2030, 12:00, and not against the real day.
        return std::make_unique<HomeScreenController>(services, &offline, [this] { return now; });
    }

    // Replaces the features answer for the requests that follow, so it has to come before the load
    // or reload that should see it. An empty array means a user without features.
    void answerFeatures(const QJsonArray &features)
    {
        service.onJson(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features"),
                       envelope(QJsonObject{{QStringLiteral("features"), features}}));
    }

    static QStringList featureIds(const FeatureListModel *features)
    {
        QStringList ids;
        for (const FeatureDescription &description : features->features())
            ids << description.id;
        return ids;
    }

    // Shared with the model, so a test can build a second AppModel on the same store and play a
    // restart.
    std::shared_ptr<InMemoryCredentialStore> credentials = std::make_shared<InMemoryCredentialStore>();
    std::unique_ptr<AppModel> model = std::make_unique<AppModel>(credentials);
    FakePolicyPresenter presenter;
    // The offline controller below takes ownership of this object and of the checker, so neither
    // may be deleted here. The plain pointers are kept for the tests to emit signals through, and
    // both must be declared before `offline`, which is built from them.
    ConnectivitySource *connectivity = new ConnectivitySource;
    StillChecker *checker = new StillChecker;
    AppOfflineController offline{std::unique_ptr<ConnectivitySource>(connectivity), std::unique_ptr<ReachabilityChecker>(checker)};
    QDateTime now = QDateTime(QDate(2030, 5, 10), QTime(12, 0));
    QStringList pushedRoutes;
    // Declared before `tills`, so the folder exists when the manager is built and is removed only
    // after the manager is gone.
    QTemporaryDir tillFolder;
    POSSessionManager tills{QStringLiteral("acme"), QStringLiteral("cashier"), nullptr, tillFolder.path()};
    std::function<void()> whileScreenShown;
};

} // namespace

TEST_F(HomeScreenControllerTest, ThePointOfSaleModuleShowsOnlyTheGrantedFeaturesInItsOwnOrder)
{
    answerFeatures({feature(QStringLiteral("Vendora_Payment_Entry"), QStringLiteral("P")), feature(QStringLiteral("Other_App"), QStringLiteral("O")),
                    feature(QStringLiteral("Vendora_Sales"), QStringLiteral("S"))});
    const auto controller = makeController();
    // Loading is already reported before load() has been called.
    EXPECT_TRUE(controller->isLoading());

    await(controller->load());

    EXPECT_FALSE(controller->isLoading());
    ASSERT_EQ(controller->modules()->rowCount(), 1);
    const ModuleDescription &module = controller->modules()->modules().front();
    EXPECT_EQ(module.id, QStringLiteral("Vendora"));
    EXPECT_EQ(module.route, QStringLiteral("/pos"));
    // The service sent Payment Entry, Other_App, Sales. The module puts Sales first and leaves out
    // Other_App, so its order does not follow the answer.
    EXPECT_EQ(featureIds(controller->modules()->featuresOf(QStringLiteral("Vendora"))),
              (QStringList{QStringLiteral("Vendora_Sales"), QStringLiteral("Vendora_Payment_Entry")}));

    answerFeatures({feature(QStringLiteral("Other_App"), QStringLiteral("O"))});
    await(controller->reload());
    // The module itself stays when no feature of it is granted; only its feature list becomes
    // empty.
    ASSERT_EQ(controller->modules()->rowCount(), 1);
    EXPECT_EQ(controller->modules()->featuresOf(QStringLiteral("Vendora"))->count(), 0);
    EXPECT_FALSE(controller->modules()->hasFeatures());
}

TEST_F(HomeScreenControllerTest, TheWelcomeGreetsTheSignedInUserAndFollowsTheLanguage)
{
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    const auto controller = makeController();
    // Attached after the controller is built, so only later changes are counted: one for the new
    // sign-in with a full name, one for the switch to Arabic.
    QSignalSpy changes(controller.get(), &HomeScreenController::welcomeTextChanged);

    AppModel::LoginDetails details;
    details.token = kToken;
    details.userId = QStringLiteral("cashier");
    details.fullName = QStringLiteral("Mona Adel");
    await(model->logIn(details));
    EXPECT_EQ(controller->welcomeText(), QStringLiteral("Welcome, Mona Adel 👋"));
    EXPECT_EQ(changes.count(), 1);

    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));
    EXPECT_EQ(controller->welcomeText(), QStringLiteral("مرحباً، Mona Adel 👋"));
    EXPECT_EQ(changes.count(), 2);
    // The language belongs to a shared instance, so English is put back for the tests that follow.
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
}

TEST_F(HomeScreenControllerTest, ALaterDuplicateFeatureReplacesTheEarlierOneAtTheEnd)
{
    answerFeatures({feature(QStringLiteral("Vendora_Sales"), QStringLiteral("First")), feature(QStringLiteral("Vendora_Returns"), QStringLiteral("R")),
                    feature(QStringLiteral("Vendora_Sales"), QStringLiteral("Second"))});
    const auto controller = makeController();
    await(controller->getFeatures());

    // Three entries come in and two remain. The second Vendora_Sales drops the first and joins at
    // the end, which puts Vendora_Returns ahead of it; keeping the first one's place would give
    // the opposite order.
    ASSERT_EQ(model->features().size(), 2);
    EXPECT_EQ(model->features()[0].id, QStringLiteral("Vendora_Returns"));
    EXPECT_EQ(model->features()[1].id, QStringLiteral("Vendora_Sales"));
    EXPECT_EQ(model->features()[1].title, QStringLiteral("Second"));
}

TEST_F(HomeScreenControllerTest, AnAnswerWithoutItsFeaturesListKeepsTheStoredFeatures)
{
    const auto controller = makeController();
    await(controller->load());
    // The service's own answer, without a call to answerFeatures(), grants six features, and four
    // of them appear under the Vendora module. Both numbers must hold after each malformed answer
    // below.
    ASSERT_EQ(model->features().size(), 6);

    const struct
    {
        const char *name;
        QJsonValue data;
    } answers[] = {{"no list", QJsonObject()}, {"null list", QJsonObject{{QStringLiteral("features"), QJsonValue::Null}}}, {"no data", QJsonValue::Null}};
    for (const auto &answer : answers) {
        SCOPED_TRACE(answer.name);
        // A new capture in each round, so the "malformed" entry has to come from this answer and
        // not from an earlier one.
        const LogCapture log;
        service.onJson(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features"), envelope(answer.data));
        await(controller->reload());
        EXPECT_EQ(model->features().size(), 6);
        EXPECT_EQ(controller->modules()->featuresOf(QStringLiteral("Vendora"))->count(), 4);
        EXPECT_TRUE(log.contains(QStringLiteral("malformed")));
    }

    // An empty list is a valid answer: the user holds no feature now.
    answerFeatures({});
    await(controller->reload());
    EXPECT_TRUE(model->features().isEmpty());
}

TEST_F(HomeScreenControllerTest, AReachedDeletionDateSignsOutAndALaterOneIsOnlyStored)
{
    const auto controller = makeController();
    const QString path = QStringLiteral("/api/settings/user-deletion-master-data");

    // The clock stands at 10 May 2030, 12:00. This date is three weeks ahead, so it is stored and
    // no dialog appears; the later one, 10 May 08:00, is four hours past and signs the user out.
    service.onJson(QStringLiteral("GET"), path, envelope(deletionData(true, QStringLiteral("2030-06-01 09:00:00"))));
    await(controller->getDeletionMasterData());
    EXPECT_EQ(model->willDeleteAt(), QStringLiteral("2030-06-01 09:00:00"));
    EXPECT_TRUE(presenter.accountDeletedDialogs.isEmpty());

    // An answer without a deletion request clears the date stored by the one before.
    service.onJson(QStringLiteral("GET"), path, envelope(deletionData(false, QString())));
    await(controller->getDeletionMasterData());
    EXPECT_TRUE(model->willDeleteAt().isEmpty());

    service.onJson(QStringLiteral("GET"), path, envelope(deletionData(true, QStringLiteral("2030-05-10 08:00:00"))));
    await(controller->getDeletionMasterData());
    EXPECT_EQ(presenter.accountDeletedDialogs.size(), 1);
    EXPECT_EQ(presenter.routes, QStringList{QStringLiteral("/logout")});

    // Signed in again, a return to the foreground during the first load's check asks nothing more
    // and shows one dialog.
    AppModel::LoginDetails details;
    details.token = kToken;
    await(model->logIn(details));
    // The earlier requests and dialogs are dropped, so the counts of one below belong to the two
    // overlapping calls alone.
    service.clearRequests();
    presenter.accountDeletedDialogs.clear();
    // The first call runs up to its request and is left unfinished while the second is made and
    // awaited. The second must see that a check is under way; otherwise the path would be
    // requested twice and a second dialog could follow.
    auto first = controller->getDeletionMasterData();
    await(controller->getDeletionMasterData());
    await(std::move(first));
    EXPECT_EQ(service.requestsTo(QStringLiteral("GET"), path).size(), 1u);
    EXPECT_EQ(presenter.accountDeletedDialogs.size(), 1);

    // Returning to the foreground checks again, without any no-connection pop-up on failure.
    FakeService::Fault dropped;
    dropped.dropConnection = true;
    // The connection is dropped for this path only, so a pop-up could come only from the deletion
    // check.
    service.fault(QStringLiteral("GET"), path, dropped);
    await(controller->getDeletionMasterData());
    EXPECT_TRUE(presenter.noInternetPopups.empty());
}

TEST_F(HomeScreenControllerTest, AFailedReloadClearsTheBusyStateAndKeepsTheModules)
{
    const auto controller = makeController();
    await(controller->load());
    const int modulesBefore = controller->modules()->featuresOf(QStringLiteral("Vendora"))->count();
    ASSERT_EQ(modulesBefore, 4);

    // Both paths now answer with a body that is not JSON. reload() must still finish and end the
    // loading state, and the four features from the first load must stay on display.
    FakeService::Fault html;
    html.nonJsonBody = true;
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features"), html);
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/settings/user-deletion-master-data"), html);
    await(controller->reload());

    EXPECT_FALSE(controller->isLoading());
    EXPECT_EQ(controller->modules()->featuresOf(QStringLiteral("Vendora"))->count(), modulesBefore);
}

TEST_F(HomeScreenControllerTest, ComingBackOnlineFetchesTheFeaturesAgain)
{
    const auto controller = makeController();
    await(controller->load());
    // Forgets the requests of the first load, so a features request found below can only come from
    // the reconnection.
    service.clearRequests();

    // The fetch follows a change from offline to online, so the loss has to be signalled first. A
    // second `true` on its own, further down, must ask for nothing.
    emit checker->statusChanged(false);
    emit checker->statusChanged(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features")).empty(); }, TestTime::limit(2000)));

    service.clearRequests();
    emit checker->statusChanged(true);
    // Gives an unwanted request time to reach the service before its absence is checked.
    QTest::qWait(100);
    EXPECT_TRUE(service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features")).empty());
}

TEST_F(HomeScreenControllerTest, QuickAccessKeepsItsOrderAcrossARestart)
{
    {
        const auto controller = makeController();
        await(controller->load());
        HomeQuickAccessController *quickAccess = controller->quickAccess();
        EXPECT_EQ(quickAccess->features()->count(), 0);
        // The toggles run: Payment Entry in, Sales in, Returns in, Payment Entry out, Payment
        // Entry in again. A feature that returns goes to the end, which leaves Sales, Returns,
        // Payment Entry.
        quickAccess->toggle(QStringLiteral("Vendora_Payment_Entry"));
        quickAccess->toggle(QStringLiteral("Vendora_Sales"));
        quickAccess->toggle(QStringLiteral("Vendora_Returns"));
        quickAccess->toggle(QStringLiteral("Vendora_Payment_Entry"));
        quickAccess->toggle(QStringLiteral("Vendora_Payment_Entry"));
        // The order must be handed over before the block ends, since the second run sees only what
        // was stored. The end of the block also destroys the controller, which points to the model
        // about to be replaced.
        quickAccess->setFeatures();
    }

    // A new run: the stored user is read again and matched against what is granted now.
    model = std::make_unique<AppModel>(credentials);
    await(model->load());
    // Returns is no longer granted, so it drops out of the displayed list. The answer has to be in
    // place before load(), which matches the stored codes against it.
    answerFeatures({feature(QStringLiteral("Vendora_Sales"), QStringLiteral("S")), feature(QStringLiteral("Vendora_Payment_Entry"), QStringLiteral("P"))});
    const auto controller = makeController();
    await(controller->load());

    EXPECT_EQ(featureIds(controller->quickAccess()->features()),
              (QStringList{QStringLiteral("Vendora_Sales"), QStringLiteral("Vendora_Payment_Entry")}));
    // The code no longer granted stays stored until the next save.
    EXPECT_EQ(model->quickAccessFeatures(), (QStringList{QStringLiteral("Vendora_Sales"), QStringLiteral("Vendora_Returns"),
                                                         QStringLiteral("Vendora_Payment_Entry")}));
}

TEST_F(HomeScreenControllerTest, ARejectedSessionSignsOutAtOnceAndOpensLogout)
{
    FakeService::Fault rejected;
    rejected.status = 401;
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features"), rejected);
    const auto controller = makeController();

    await(controller->getFeatures());
    // The sign-out may still be under way when getFeatures() returns, so the state is polled and
    // the route is checked only after that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->isLoggedIn(); }, TestTime::limit(2000)));

    EXPECT_EQ(presenter.routes, QStringList{QStringLiteral("/logout")});
    // A 401 is an answer from the service, so it must not be shown as a lost connection.
    EXPECT_TRUE(presenter.noInternetPopups.empty());
}

TEST_F(HomeScreenControllerTest, AFeatureOpensItsScreenOnlyOnceTheUserHasAnOpenShiftAndASession)
{
    const QString openShift = POSShiftNavigation::openShiftRoute();
    const QString salesScreen = QStringLiteral("/pos/sales");
    POSSessionFixture::useEnglish();
    const auto controller = makeController();
    await(controller->load());
    const auto runSales = [&] {
        // Cleared on each run, so a check sees only the routes of that run. The first feature is
        // Sales, because the module lists it first when it is granted.
        pushedRoutes.clear();
        await(controller->modules()->featuresOf(QStringLiteral("Vendora"))->features().front().action());
    };

    // Left without opening a shift: the shift screen only.
    runSales();
    EXPECT_EQ(pushedRoutes, QStringList{openShift});

    // A shift opened on a profile whose settings are not stored: shown in the error dialog, nothing escapes.
    whileScreenShown = [&] { POSSessionFixture::openShiftOf(tills); };
    // The hook opens the shift while the shift screen is up, so the action finds one when that
    // screen closes. It then fails on the missing profile settings, which is why the sales route
    // does not follow and one error dialog appears.
    runSales();
    // Taken away at once, or the next pushed screen would open a shift again.
    whileScreenShown = nullptr;
    EXPECT_EQ(pushedRoutes, QStringList{openShift});
    ASSERT_EQ(presenter.errorDialogs.size(), 1u);
    EXPECT_TRUE(presenter.errorDialogs[0].title.contains(POSSessionFixture::kProfile)) << presenter.errorDialogs[0].title.toStdString();

    // Once the settings are stored the screen opens straight away.
    POSSessionFixture::storeProfile(tills);
    // The shift from the previous run is still open, so the shift screen is skipped and the sales
    // route is the only one pushed.
    runSales();
    EXPECT_EQ(pushedRoutes, QStringList{salesScreen});
    EXPECT_NE(tills.session(), nullptr);
    // Still the one dialog from the failed run.
    EXPECT_EQ(presenter.errorDialogs.size(), 1u);

    // A tap goes the same way.
    pushedRoutes.clear();
    controller->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
    // activate() gives the test nothing to await, so the pushed route is polled for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pushedRoutes.isEmpty(); }, TestTime::limit(1000)));
    EXPECT_EQ(pushedRoutes, QStringList{salesScreen});

    // Every other feature opens its own screen under the route the point-of-sale app bar uses too.
    const struct {
        const char *code;
        const char *route;
        const char *page;
    } others[] = {
        {"Vendora_Payment_Entry", "/pos/payment_entry", "qrc:/Vendora/pos_v3/payment_entry/POSPaymentEntryScreen.qml"},
        {"Vendora_Returns", "/pos/returns", "qrc:/Vendora/pos_v3/transactions/POSReturnsScreen.qml"},
        {"Vendora_Return_Invoice", "/pos/search-invoices", "qrc:/Vendora/pos_v3/invoices/POSInvoiceListScreen.qml"},
    };
    for (const auto &other : others) {
        // Only one feature is granted per round, so front() is the one under test. The shift and
        // session opened above still stand, so its own route is pushed straight away.
        answerFeatures({feature(QString::fromLatin1(other.code), QStringLiteral("P"))});
        const auto withFeature = makeController();
        await(withFeature->load());
        pushedRoutes.clear();
        await(withFeature->modules()->featuresOf(QStringLiteral("Vendora"))->features().front().action());
        EXPECT_EQ(pushedRoutes, QStringList{QString::fromLatin1(other.route)}) << other.code;
        EXPECT_EQ(AppRouter::sourceOf(QString::fromLatin1(other.route)), QUrl(QString::fromLatin1(other.page))) << other.code;
    }
}

TEST_F(HomeScreenControllerTest, NothingMoreOpensWhenTheHomeGoesWhileTheShiftIsOpened)
{
    // With the settings stored and a shift opened by the hook, the sales screen would normally
    // come next. That leaves the controller's destruction as the only reason for it not to open.
    POSSessionFixture::storeProfile(tills);
    std::unique_ptr<HomeScreenController> leaving = makeController();
    await(leaving->load());
    // Taken as a copy, because the hook destroys the controller while this action is still
    // running; a reference into its feature list could not be relied on after that.
    const FeatureDescription sales = leaving->modules()->featuresOf(QStringLiteral("Vendora"))->features().front();
    whileScreenShown = [&] {
        POSSessionFixture::openShiftOf(tills);
        // Destroys the controller in the middle of its own action. Once the shift screen returns,
        // the action has to notice this and stop without using the controller.
        leaving.reset();
    };
    await(sales.action());
    whileScreenShown = nullptr;
    EXPECT_EQ(pushedRoutes, QStringList{POSShiftNavigation::openShiftRoute()});
}

TEST_F(HomeScreenControllerTest, TheSyncButtonSendsTheQueuedSalesWithNoShiftOpen)
{
    SyncLedger sales;
    sales.install(service);
    POSTransaction queued = sampleSale(7);
    // The inner await yields the repository, the outer one the result of storing the sale. The
    // sale must be in the queue before the sync controller is created and the home loaded.
    ASSERT_TRUE(await(await(tills.databaseController().getPOSTransactionRepository())->createTransaction(queued)));
    // Offline since sign-in, so only the button can send it now.
    FakeOnlineFlag signedInOffline;
    // Set before ensureSync(), so the sync controller starts out offline and does not send the
    // sale by itself.
    signedInOffline.set(false);
    POSSyncTransactionController &sync = tills.ensureSync(
        {.client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("test")), *model), .onlineSource = &signedInOffline,
         .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; })});
    const auto home = makeController();
    await(home->load());
    // Waits for the sync to settle, so the empty ledger shows that load() sent nothing and was not
    // simply read too early.
    await(sync.whenIdle());
    EXPECT_TRUE(sales.recorded().empty());

    // reload() is what the sync button runs. It sends the queued sale although the flag still says
    // offline and no shift was opened in this test.
    await(home->reload());
    await(sync.whenIdle());
    // Looked up by the sale's own id, so the record has to be the queued sale and not just some
    // sale.
    EXPECT_EQ(sales.recorded().count(*queued.posTransactionId), 1u);
}
