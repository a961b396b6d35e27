/*
 * Shows the real root window in each language and saves pictures of its loading, home, unknown
 * route, logout and account deleted views. The fixture seeds a credential store, starts an
 * AppState over it and only then loads the window, so the page shown follows from the stored
 * token. Tests wait on the state or on controllers found in the item tree before they take a
 * picture. The language is process-wide, so it is set before each test and put back to English
 * afterwards.
 */
#include "app_localizations.h"
#include "app_router.h"
#include "app_state.h"
#include "app_storage.h"
#include "configuration/app_policy_presenter.h"
#include "configuration/unauthorized_handler.h"
#include "unauthorized_exception.h"
#include "controls/app_dialog_service.h"
#include "home/home_screen_controller.h"
#include "identity/login_screen_controller.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/no_subscription.h"
#include "support/root_window.h"
#include "support/screenshots.h"
#include "support/slow_credential_store.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The real root window over a user store of the test's choosing, photographed page by page.
class RootViewScreenshot : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite() { Screenshots::prepareViews(); }

    void SetUp() override { AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam())); }

    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    QQuickWindow *showRoot(const QString &token, std::shared_ptr<CredentialStore> credentials = std::make_shared<InMemoryCredentialStore>())
    {
        // The write is awaited before the state starts, so the token is already in the store when
        // it is first read. An empty token leaves the store as it was passed in.
        if (!token.isEmpty())
            await(AppStorage(credentials).setToken(token));
        m_state = std::make_unique<AppState>(credentials, noSubscription);
        m_state->start();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        return RootWindow::show(*m_engine, m_log, QSize(900, 640));
    }

    void capture(QQuickWindow *window, const QString &name)
    {
        // Gives the event loop time to finish loading and animations before the window is saved.
        QTest::qWait(400);
        EXPECT_TRUE(Screenshots::save(*window, QStringLiteral("root_") + name)) << name.toStdString();
    }

    LogCapture m_log;
    AppDialogService m_dialogs{nullptr};
    std::unique_ptr<AppState> m_state;
    // Declared after the state, so it is destroyed first and the QML objects are gone before the
    // state they may still refer to.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

// Whether the root page's loading indicator is on screen below `item`.
bool rootLoadingIndicatorShows(const QQuickItem *item)
{
    if (item->objectName() == QLatin1String("rootLoadingIndicator"))
        return item->isVisible();
    const QList<QQuickItem *> children = item->childItems();
    // Depth-first search that stops at the first visible indicator; a hidden one does not end the
    // search in its siblings.
    return std::ranges::any_of(children, [](const QQuickItem *child) { return rootLoadingIndicatorShows(child); });
}

} // namespace

// A keyring may take long to answer: the loading indicator shows until it has, and the sign-in
// form never comes up for a till whose stored session leads home.
TEST_P(RootViewScreenshot, LoadingUntilTheStoreAnswersThenHomeOrSignIn)
{
    for (const QString &token : {QStringLiteral("eyJ.session"), QString()}) {
        // On the second pass the old window must go first, because showRoot replaces the state
        // before it replaces the engine.
        m_engine.reset();
        auto store = std::make_shared<SlowCredentialStore>();
        QQuickWindow *window = showRoot(token, store);
        ASSERT_TRUE(window);
        bool signInShown = false;
        ASSERT_TRUE(QTest::qWaitFor([&] { return rootLoadingIndicatorShows(window->contentItem()); }, TestTime::limit(5000))) << token.toStdString();
        // At least one request is still held by the store, so the indicator is seen during a real
        // wait and not after the answer.
        EXPECT_GT(store->waiting(), 0);
        EXPECT_FALSE(RootWindow::findIn<LoginScreenController>(window->contentItem()));
        if (!token.isEmpty())
            capture(window, QStringLiteral("loading"));

        store->answer();

        const bool home = !token.isEmpty();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Sticky across polls: once a sign-in form has been seen on the way home, the flag
                // stays true even if home replaces the form a moment later. Without a token, home
                // is false and the form is the expected end, so the flag is never set.
                signInShown = signInShown || (home && RootWindow::findIn<LoginScreenController>(window->contentItem()));
                return !rootLoadingIndicatorShows(window->contentItem())
                       && (home ? RootWindow::findIn<HomeScreenController>(window->contentItem()) != nullptr
                                : RootWindow::findIn<LoginScreenController>(window->contentItem()) != nullptr);
            },
            TestTime::limit(5000)))
            << token.toStdString();
        EXPECT_FALSE(signInShown) << token.toStdString();
    }
}

TEST_P(RootViewScreenshot, HomeWithStoredTokenAndUnknownRoute)
{
    QQuickWindow *window = showRoot(QStringLiteral("eyJ.session"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_state->isLoading(); }, TestTime::limit(5000)));
    EXPECT_EQ(m_state->homeScreen(), QStringLiteral("HomeScreen"));
    capture(window, QStringLiteral("home"));

    AppRouter::instance().pushNamed(QStringLiteral("/no/such/route"));
    capture(window, QStringLiteral("unknown_route"));
}

TEST_P(RootViewScreenshot, UnauthorizedCallEndsOnSignIn)
{
    QQuickWindow *window = showRoot(QStringLiteral("eyJ.session"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_state->homeScreen() == QStringLiteral("HomeScreen"); }, TestTime::limit(5000)));
    AppPolicyPresenter presenter(m_dialogs, AppRouter::instance());
    AppModel *model = m_state->appModel();
    // The handler is given the model's own logOut, so a refused call ends the real session and
    // isLoggedIn can be waited on below.
    const UnauthorizedHandler handler(presenter, [model] { return model->logOut(); });

    auto refused = []() -> QCoro::Task<int> {
        throw UnauthorizedException();
        // Never reached, but it makes the lambda a coroutine. The exception is then kept in the
        // task and surfaces when the task is awaited; without this line it would leave refused()
        // before the handler was called.
        co_return 0;
    };
    EXPECT_FALSE(await(handler.call(refused())));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isLoggedIn(); }, TestTime::limit(5000)));
    capture(window, QStringLiteral("logout"));
}

TEST_P(RootViewScreenshot, AccountDeletedNotice)
{
    QQuickWindow *window = showRoot(QStringLiteral("eyJ.session"));
    ASSERT_TRUE(window);
    AppPolicyPresenter presenter(m_dialogs, AppRouter::instance());
    const UnauthorizedHandler handler(presenter, [] () -> QCoro::Task<> { co_return; });

    // The task is held and not awaited yet, since the dialog has to stay open for the picture.
    // Closing the topmost dialog lets the task finish, and awaiting it before that would block the
    // test.
    auto notice = handler.showAccountDeletedDialog(QStringLiteral("2027-03-05 10:00:00"));
    capture(window, QStringLiteral("account_deleted"));
    m_dialogs.closeTopmost();
    await(std::move(notice));
}

INSTANTIATE_TEST_SUITE_P(Languages, RootViewScreenshot, ::testing::Values("en", "ar"));
