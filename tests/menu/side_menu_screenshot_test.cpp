/*
 * Takes the side menu and its screens through the real root window with the fake service, in
 * English and Arabic, saving pictures on the way. SetUp prepares the service's answers and stores
 * a signed-in user; showHome then starts the app on that store and waits for the home to load, so
 * each test calls it first. From there the helpers find items by object name, wait until they can
 * be used and click them. TearDown drops the QML engine before it resets the secret and the
 * language.
 */
#include "app_localizations.h"
#include "app_model.h"
#include "app_router.h"
#include "app_state.h"
#include "app_storage.h"
#include "contact_us/contact_us_controller.h"
#include "controls/app_dialog_service.h"
#include "controls/app_directionality.h"
#include "delete_account/delete_account_controller.h"
#include "fake_service/demo_identity.h"
#include "home/home_screen_controller.h"
#include "in_memory_credential_store.h"
#include "menu/info_screen_controller.h"
#include "menu/side_menu_controller.h"
#include "settings/language_screen_controller.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_service_test.h"
#include "support/log_capture.h"
#include "support/no_subscription.h"
#include "support/root_window.h"
#include "support/screenshots.h"
#include "support/test_secret.h"
#include "support/test_time.h"
#include "support/window_settling.h"
#include "totp/totp_helper.h"
#include "totp/totp_list_controller.h"
#include "totp/validate_totp_controller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTest>

namespace {

// Wraps a value the way the successful answers here are shaped: the data beside a null error
// message and an empty list of validation errors.
QJsonObject envelope(const QJsonValue &data)
{
    return {{QStringLiteral("data"), data}, {QStringLiteral("errorMessage"), QJsonValue::Null}, {QStringLiteral("validationErrors"), QJsonArray()}};
}

// The interval is fixed at 30 seconds, the same one a test passes to TOTPHelper when it works out
// a code itself.
QJsonObject totpFeature(const QString &id, const QString &title, const QString &key, bool needsAuth)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("totp"), QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("interval"), 30}, {QStringLiteral("needsAuth"), needsAuth}}}};
}

// The signed-in home of the real root window against the fake service, and the side menu's screens.
class SideMenuScreenshot : public FakeServiceTest, public ::testing::WithParamInterface<const char *>
{
protected:
    static void SetUpTestSuite() { Screenshots::prepareViews(); }

    void SetUp() override
    {
        FakeServiceTest::SetUp();
        clearPreferences();
        loadDemoRoutes();
        // The app and the test's own calls to TOTPHelper work from this one secret, so a code made
        // in the test is the one the dialog expects.
        TOTPSecret::use(kTestSecretParts);
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        // The two code features share one key: the first may show codes in the generator, the
        // second needs authorization. A code made from that key is therefore what the protected
        // feature asks for. The plain sales feature has no code at all.
        QJsonArray features{QJsonObject{{QStringLiteral("id"), QStringLiteral("Vendora_Sales")}, {QStringLiteral("title"), QStringLiteral("Sales")}},
                            totpFeature(QStringLiteral("Supervisor_Codes"), QStringLiteral("Supervisor approvals"), QStringLiteral("SUPERVISOR"), false),
                            totpFeature(QStringLiteral("Kmxsjqy_Pywbl_Andjku_Vit_Imzkhkey"), QStringLiteral("Discount above the maximum"),
                                        QStringLiteral("SUPERVISOR"), true)};
        service.onJson(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features"),
                       envelope(QJsonObject{{QStringLiteral("features"), features}}));
        service.onJson(QStringLiteral("POST"), QStringLiteral("/api/identity/request-user-deletion"),
                       envelope(QJsonObject{{QStringLiteral("willDeleteAt"), QStringLiteral("2040-06-09 09:00:00")}}));
        service.onJson(QStringLiteral("POST"), QStringLiteral("/api/identity/cancel-user-deletion"), envelope(QJsonValue::Null));
        service.onJson(QStringLiteral("POST"), QStringLiteral("/api/crm/contactUs"), envelope(QJsonValue::Null));

        // A user signed in on an earlier run.
        AppModel earlier(m_credentials);
        AppModel::LoginDetails details;
        // This model is local and ends with SetUp. What it stores remains for the AppState that
        // showHome builds on the same credentials, which is how the app finds the user signed in.
        details.token = DemoIdentity::token;
        details.userId = DemoIdentity::userId;
        details.fullName = QStringLiteral("Mona Adel");
        details.email = QStringLiteral("cashier@demo.example");
        details.companyName = QStringLiteral("Demo Pharmacy");
        details.organizationCode = DemoIdentity::organizationCode;
        await(earlier.logIn(details));
    }

    void TearDown() override
    {
        // Destroys the window and its items first, while the app state and the log they use still
        // exist.
        m_engine.reset();
        // The secret and the language belong to the whole process, so both are put back for the
        // tests that follow.
        TOTPSecret::use(std::nullopt);
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        FakeServiceTest::TearDown();
    }

    // The root window on the home screen, once the home has loaded.
    QQuickWindow *showHome()
    {
        // Started before the window is loaded, so that the first screen already finds the stored
        // sign-in.
        m_state = std::make_unique<AppState>(m_credentials, noSubscription);
        m_state->start();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        QQuickWindow *window = RootWindow::show(*m_engine, m_log, QSize(1000, 720));
        // Null tells the caller that the window or the home did not come up in time; the tests
        // assert on it and print the log lines.
        if (!window)
            return nullptr;
        HomeScreenController *home = RootWindow::waitFor<HomeScreenController>(*window);
        if (!home || !QTest::qWaitFor([&] { return !home->isLoading(); }, TestTime::limit(5000)))
            return nullptr;
        return window;
    }

    // Gathers every match, parents before children. Visibility here includes that of the
    // ancestors, so an item in a hidden page is left out even though the walk goes through it.
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
    {
        if (item->objectName() == name && item->isVisible())
            found << item;
        for (QQuickItem *child : item->childItems())
            collect(child, name, found);
    }

    // The last visible item of that name in the window's visual tree, dialogs included.
    static QQuickItem *visibleItem(QQuickWindow &window, const QString &name)
    {
        QList<QQuickItem *> found;
        (void)QTest::qWaitFor([&] {
            // Each poll starts from an empty list, so items from an earlier pass, perhaps gone by
            // now, are not kept.
            found.clear();
            // Starts from the content item's parent if it has one, so that items beside the
            // content item are searched too.
            QQuickItem *root = window.contentItem()->parentItem() ? window.contentItem()->parentItem() : window.contentItem();
            collect(root, name, found);
            return !found.isEmpty();
        }, TestTime::limit(5000));
        // Of several matches the last is taken: later siblings are drawn over earlier ones, so it
        // is the likelier one to be on top.
        return found.isEmpty() ? nullptr : found.last();
    }

    // Lets a page's slide-in end before it is tapped.
    static void settle(const QQuickWindow &window) { EXPECT_TRUE(WindowSettling::settle(window)); }

    // Sends one key press per character to whatever has the focus. It is meant for digits, as a
    // character outside Latin-1 would become 0.
    static void typeText(QQuickWindow *window, const QString &text)
    {
        for (const QChar digit : text)
            QTest::keyClick(window, digit.toLatin1());
    }

    static bool click(QQuickWindow &window, const QString &name)
    {
        // A guarded pointer, because the waits below run events that may destroy the item; it is
        // tested again after settling for the same reason.
        const QPointer<QQuickItem> item = visibleItem(window, name);
        if (!item || !QTest::qWaitFor([&] { return item && item->isEnabled(); }, TestTime::limit(5000)))
            return false;
        settle(window);
        if (!item)
            return false;
        // Clicks the centre in window coordinates: an item of 100 by 40 at (200, 300) is hit at
        // (250, 320). The position is worked out only after settling, when a sliding page has
        // stopped.
        QTest::mouseClick(&window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        return true;
    }

    void capture(QQuickWindow *window, const QString &name)
    {
        // Parks the pointer in the bottom corner, at (998, 718) in a window of 1000 by 720, so
        // that no control is pictured as hovered. The pause then gives running animations time to
        // end.
        QTest::mouseMove(window, QPoint(window->width() - 2, window->height() - 2));
        QTest::qWait(500);
        EXPECT_TRUE(Screenshots::save(*window, name)) << name.toStdString();
    }

    template<typename T>
    T *openFromMenu(QQuickWindow &window, const QString &route)
    {
        // A non-void function cannot use the ASSERT macros, so a missing entry is reported with
        // ADD_FAILURE and null, which the calling test asserts on.
        if (!click(window, QStringLiteral("menuItem:") + route)) {
            ADD_FAILURE() << "no menu item " << route.toStdString();
            return nullptr;
        }
        return RootWindow::waitFor<T>(window);
    }

    // Back one page, once the page has slid out.
    static void goBack(const QQuickWindow &window)
    {
        AppRouter::instance().goBack();
        settle(window);
    }

    // Shared by the sign-in in SetUp, the app state and the storage a test opens, so that all of
    // them see the same stored session.
    std::shared_ptr<InMemoryCredentialStore> m_credentials = std::make_shared<InMemoryCredentialStore>();
    LogCapture m_log;
    AppDialogService m_dialogs{nullptr};
    std::unique_ptr<AppState> m_state;
    // Declared last and so destroyed first, which keeps the state alive longer than the QML using
    // it even if TearDown did not run.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

} // namespace

TEST_P(SideMenuScreenshot, TheHomeMenuButtonOpensTheMenuWhoseItemsReachEveryScreen)
{
    QQuickWindow *window = showHome();
    ASSERT_TRUE(window) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    QStringList opened;
    // Collects the source of each navigation from here on, to be checked and counted at the end.
    // The lambda refers to a local list, hence the disconnect before the test returns.
    const auto watch = QObject::connect(&AppRouter::instance(), &AppRouter::navigationRequested, window,
                                        [&](const QUrl &source, bool) { opened << source.toString(); });
    ASSERT_TRUE(click(*window, QStringLiteral("menuButton")));
    SideMenuController *menu = RootWindow::waitFor<SideMenuController>(*window);
    ASSERT_TRUE(menu);
    // Two of the features carry codes but only one entry is expected, as the group leads to a
    // single generator screen.
    EXPECT_EQ(menu->generatorItems().size(), 1);
    capture(window, QStringLiteral("side_menu"));
    // The keyboard starts on the first item.
    ASSERT_TRUE(window->activeFocusItem());
    EXPECT_EQ(window->activeFocusItem()->objectName(), QStringLiteral("menuItem:/totp"));
    // Opens the generator from the keyboard, which shows that the focused entry is also the one
    // that Return activates.
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(RootWindow::waitFor<TOTPListController>(*window));
    EXPECT_TRUE(visibleItem(*window, QStringLiteral("totpCode")));
    capture(window, QStringLiteral("code_generator"));
    goBack(*window);

    InfoScreenController *info = openFromMenu<InfoScreenController>(*window, QStringLiteral("/about/info"));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->versionLine().endsWith(QStringLiteral(" LOCAL")));
    capture(window, QStringLiteral("information"));
    // Outside production a double tap on the version line lists the logs.
    const QString logs = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
    // The folder is made beforehand because the log list is expected to find exactly one file. The
    // unnamed QFile in the next line creates an empty file and closes it at once.
    ASSERT_TRUE(QDir().mkpath(logs));
    QFile(logs + QStringLiteral("/vendora-1.log")).open(QIODevice::WriteOnly);
    QQuickItem *version = visibleItem(*window, QStringLiteral("versionLine"));
    ASSERT_TRUE(version);
    // The centre of the version line in window coordinates, where the double click has to land.
    const QPoint versionPoint = version->mapToScene(QPointF(version->width() / 2, version->height() / 2)).toPoint();
    QTest::mouseDClick(window, Qt::LeftButton, {}, versionPoint);
    QQuickItem *logList = visibleItem(*window, QStringLiteral("logList"));
    ASSERT_TRUE(logList);
    EXPECT_EQ(logList->property("count").toInt(), 1);
    capture(window, QStringLiteral("log_list"));
    // Two pages to leave: the first call closes the log list, the second the information screen,
    // which brings the menu back for the next entry.
    goBack(*window);
    goBack(*window);

    ASSERT_TRUE(openFromMenu<ContactUsController>(*window, QStringLiteral("/contactUs")));
    capture(window, QStringLiteral("contact_us"));
    goBack(*window);

    LanguageScreenController *language = openFromMenu<LanguageScreenController>(*window, QStringLiteral("/settings"));
    ASSERT_TRUE(language);
    capture(window, QStringLiteral("language"));
    goBack(*window);

    // None of the menu's routes leads to the under-construction page.
    for (const QString &source : opened)
        EXPECT_NE(source, AppRouter::underConstructionSource().toString());
    // The menu itself, the code generator, the information screen, the contact form and the
    // settings. The log list is not counted among these navigations.
    EXPECT_EQ(opened.size(), 5);
    QObject::disconnect(watch);
}

TEST_P(SideMenuScreenshot, AccountDeletionRequestedAndCancelledFromTheMenu)
{
    // Set before the home is shown. There is one reason per language, so the sheet has a reason to
    // offer in English as well as in Arabic, and no deletion is pending yet.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/settings/user-deletion-master-data"),
                   envelope(QJsonObject{{QStringLiteral("deleteAfterDays"), 30},
                                        {QStringLiteral("deletionReasons"),
                                         QJsonArray{QJsonObject{{QStringLiteral("reason"), QStringLiteral("I no longer work here")}, {QStringLiteral("language"), QStringLiteral("en")}},
                                                    QJsonObject{{QStringLiteral("reason"), QStringLiteral("لم أعد أعمل هنا")}, {QStringLiteral("language"), QStringLiteral("ar")}}}},
                                        {QStringLiteral("hasDeletionRequest"), false},
                                        {QStringLiteral("enableUserDeletionRequest"), true},
                                        {QStringLiteral("willDeleteAt"), QString()}}));
    QQuickWindow *window = showHome();
    ASSERT_TRUE(window) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    AppRouter::instance().pushNamed(QStringLiteral("/sideMenu"));
    SideMenuController *menu = RootWindow::waitFor<SideMenuController>(*window);
    ASSERT_TRUE(menu);
    // The menu was pushed through the router instead of being clicked open, so its slide-in has to
    // end before anything on it is used.
    settle(*window);

    ASSERT_TRUE(click(*window, QStringLiteral("menuItem:/deleteAccount")));
    ASSERT_TRUE(visibleItem(*window, QStringLiteral("continueButton")));
    capture(window, QStringLiteral("delete_account_dialog"));

    ASSERT_TRUE(click(*window, QStringLiteral("continueButton")));
    // The submit button appears once the reasons have arrived, so waiting for it also waits for
    // the service's answer.
    ASSERT_TRUE(visibleItem(*window, QStringLiteral("submitButton")));
    // "submit" without a reason sends nothing.
    ASSERT_TRUE(click(*window, QStringLiteral("submitButton")));
    // Absence cannot be waited for, so events run for 200 milliseconds, long enough for a request
    // sent by mistake to show up in the fake service.
    QTest::qWait(200);
    EXPECT_TRUE(service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/identity/request-user-deletion")).empty());
    // Selects the first reason on the controller's state object directly. The cast relies on the
    // master data being loaded, which the open reason sheet implies.
    qobject_cast<DeleteAccountMasterDataLoadedState *>(menu->deleteAccount()->state())->setSelectedReason(0);
    capture(window, QStringLiteral("delete_account_reasons"));

    ASSERT_TRUE(click(*window, QStringLiteral("submitButton")));
    ASSERT_TRUE(visibleItem(*window, QStringLiteral("deletionMessage")));
    capture(window, QStringLiteral("delete_account_requested"));
    // The message has to be closed before the flow goes on; the pending state is then polled,
    // because it changes while events run.
    AppDialogService::current()->closeTopmost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->deleteAccount()->isDeletionRequested(); }, TestTime::limit(3000)));
    // The date comes from the answer to the POST set in SetUp, so the whole way from the service
    // to the stored value is covered.
    EXPECT_EQ(m_state->appModel()->willDeleteAt(), QStringLiteral("2040-06-09 09:00:00"));
    capture(window, QStringLiteral("side_menu_deletion_pending"));

    ASSERT_TRUE(click(*window, QStringLiteral("menuItem:/cancelDeleteAccount")));
    ASSERT_TRUE(visibleItem(*window, QStringLiteral("confirmButton")));
    capture(window, QStringLiteral("cancel_delete_account_dialog"));
    ASSERT_TRUE(click(*window, QStringLiteral("confirmButton")));
    ASSERT_TRUE(visibleItem(*window, QStringLiteral("deletionMessage")));
    AppDialogService::current()->closeTopmost();
    // Cancelling must undo both traces of the request: the controller's pending state and the
    // stored date. The menu then offers the deletion entry again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->deleteAccount()->isDeletionRequested(); }, TestTime::limit(3000)));
    EXPECT_TRUE(m_state->appModel()->willDeleteAt().isEmpty());
    EXPECT_TRUE(visibleItem(*window, QStringLiteral("menuItem:/deleteAccount")));
}

TEST_P(SideMenuScreenshot, AProtectedFeatureAsksForTheSupervisorsCurrentCode)
{
    QQuickWindow *window = showHome();
    ASSERT_TRUE(window) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    std::optional<bool> allowed;
    // The model and the answer are parameters, not captures: the lambda object is gone at the end
    // of this statement, while the coroutine still waits for the dialog. Its frame keeps the
    // parameters, and the reference leads to a local of the test. The check is not awaited here,
    // because the test has to type the code meanwhile.
    auto check = [](AppModel *model, std::optional<bool> &answer) -> QCoro::Task<> {
        answer = co_await model->checkTOTPFeature(QStringLiteral("Kmxsjqy_Pywbl_Andjku_Vit_Imzkhkey"));
    }(m_state->appModel(), allowed);
    const QPointer<QQuickItem> input = visibleItem(*window, QStringLiteral("codeInput"));
    ASSERT_TRUE(input);
    // The dialog opens with the focus in its code field.
    EXPECT_TRUE(QTest::qWaitFor([&] { return input && input->hasActiveFocus(); }, TestTime::limit(2000)));
    // Only half a code, so that the dialog can be pictured with digits in it and nothing submitted
    // yet.
    typeText(window, QStringLiteral("123"));
    capture(window, QStringLiteral("totp_check_dialog"));

    // Six digits of a wrong code are refused and cleared; the current one closes the dialog with true.
    const QString current = *TOTPHelper::generateCode(QStringLiteral("SUPERVISOR"), 30);
    const QString wrong = current == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    // The field already holds three digits, so only the last three are typed to make six.
    typeText(window, wrong.mid(3));
    // The emptied field is the sign of the refusal. It is awaited so that the next six digits
    // start from an empty field instead of joining the old ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return input && input->property("text").toString().isEmpty(); }, TestTime::limit(2000)));
    // Generated afresh, since the 30-second step may have changed since the first code was made.
    typeText(window, *TOTPHelper::generateCode(QStringLiteral("SUPERVISOR"), 30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return allowed.has_value(); }, TestTime::limit(3000)));
    EXPECT_TRUE(*allowed);
}

TEST_P(SideMenuScreenshot, TheLanguageScreenSwitchesTheWholeAppAndBack)
{
    QQuickWindow *window = showHome();
    ASSERT_TRUE(window) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    // The starting direction depends on the language the test runs in, so the language to switch
    // to and the expected direction are both derived from it.
    const bool wasRightToLeft = AppDirectionality::isRightToLeft();
    const QString other = wasRightToLeft ? QStringLiteral("English") : QStringLiteral("العربية");
    AppRouter::instance().pushNamed(QStringLiteral("/settings"));
    ASSERT_TRUE(RootWindow::waitFor<LanguageScreenController>(*window));
    settle(*window);

    ASSERT_TRUE(click(*window, QStringLiteral("language:") + other));
    ASSERT_TRUE(click(*window, QStringLiteral("confirmButton")));
    // English runs left to right and Arabic right to left, so a change of direction shows that the
    // switch has reached the running app.
    ASSERT_TRUE(QTest::qWaitFor([&] { return AppDirectionality::isRightToLeft() != wasRightToLeft; }, TestTime::limit(3000)));
    // Reads the choice through a new AppStorage, which shows that it was stored and not only
    // applied.
    EXPECT_EQ(AppStorage(m_credentials).selectedLanguageCode(), AppLocalizations::currentLanguageCode());
    // The language screen has to close by itself after the confirmation; the picture that follows
    // is of the home in the new language.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RootWindow::findIn<LanguageScreenController>(window->contentItem()); }, TestTime::limit(3000)));
    capture(window, QStringLiteral("home_after_switch_from"));

    // And back, through the menu.
    AppRouter::instance().pushNamed(QStringLiteral("/settings"));
    ASSERT_TRUE(RootWindow::waitFor<LanguageScreenController>(*window));
    settle(*window);
    // Picks the language the test began with, under its own name, so the app ends in the direction
    // it started from.
    ASSERT_TRUE(click(*window, QStringLiteral("language:") + (wasRightToLeft ? QStringLiteral("العربية") : QStringLiteral("English"))));
    ASSERT_TRUE(click(*window, QStringLiteral("confirmButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return AppDirectionality::isRightToLeft() == wasRightToLeft; }, TestTime::limit(3000)));
}

INSTANTIATE_TEST_SUITE_P(Languages, SideMenuScreenshot, ::testing::Values("en", "ar"));
