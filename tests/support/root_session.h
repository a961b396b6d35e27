#pragma once

#include "app_localizations.h"
#include "app_offline_controller.h"
#include "app_state.h"
#include "connectivity_source.h"
#include "controls/app_dialog_service.h"
#include "fake_service/demo_identity.h"
#include "home/home_screen_controller.h"
#include "identity/login_screen_controller.h"
#include "in_memory_credential_store.h"
#include "reachability_checker.h"
#include "support/clean_preferences.h"
#include "support/fake_service_test.h"
#include "support/log_capture.h"
#include "support/root_window.h"
#include "support/screenshots.h"
#include "support/test_time.h"
#include "support/window_settling.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QTest>

#include <functional>
#include <memory>

// The app's real root window against the fake service with the demo answers: a test signs in,
// moves through the pages and looks at the navigator and the controllers the pages made.
class RootSessionTest : public FakeServiceTest
{
protected:
    static void SetUpTestSuite() { Screenshots::prepareViews(); }

    void SetUp() override
    {
        FakeServiceTest::SetUp();
        clearPreferences();
        loadDemoRoutes();
        DemoIdentity::install(service);
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        // The app's connection state is one for the process: an earlier test's service may have
        // left it offline (a check it held unanswered, or a test that cut the network).
        setOnline(true);
    }

    void TearDown() override
    {
        m_engine.reset();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        FakeServiceTest::TearDown();
    }

    QQuickWindow *showRoot(QSize size = QSize(1000, 720))
    {
        m_state = std::make_unique<AppState>(m_credentials, [](QString) -> QCoro::Task<> { co_return; });
        m_state->start();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_window = RootWindow::show(*m_engine, m_log, size);
        if (m_window) {
            for (QQuickItem *item : m_window->findChildren<QQuickItem *>()) {
                if (item->inherits("QQuickStackView"))
                    m_navigator = item;
            }
        }
        return m_window;
    }

    // The network goes away, or the service answers the reachability check again.
    static void setOnline(bool online)
    {
        AppOfflineController &offline = AppOfflineController::instance();
        if (online)
            emit offline.findChild<ReachabilityChecker *>()->statusChanged(true);
        else
            emit offline.findChild<ConnectivitySource *>()->connectivityChanged(ConnectivityResult::None);
    }

    [[nodiscard]] int depth() const { return m_navigator->property("depth").toInt(); }
    [[nodiscard]] QQuickItem *currentPage() const { return m_navigator->property("currentItem").value<QQuickItem *>(); }
    // Waits until the navigator holds `pages` pages and no transition runs.
    ::testing::AssertionResult settlesAt(int pages) const
    {
        if (QTest::qWaitFor([&] { return depth() == pages && !m_navigator->property("busy").toBool(); }, TestTime::limit(10000)))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "the navigator holds " << depth() << " pages"
                                                     << (m_navigator->property("busy").toBool() ? " and is busy" : "") << ":";
        for (QQuickItem *page : m_navigator->childItems())
            failure << " " << page->metaObject()->className() << (page->isVisible() ? "" : " (hidden)");
        return failure;
    }

    // Whether the item lies inside a pop-up (a dialog or a sheet) rather than on a page.
    [[nodiscard]] static bool insidePopup(QQuickItem *item)
    {
        for (; item; item = item->parentItem()) {
            if (item->inherits("QQuickPopupItem"))
                return true;
        }
        return false;
    }

    // Waits until `count` dialogs are open and the keyboard focus is inside one, so the keys a test
    // sends next reach the dialog and not the page behind it.
    ::testing::AssertionResult surfacesHoldFocus(int count) const
    {
        if (QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == count && insidePopup(m_window->activeFocusItem()); }, TestTime::limit(10000)))
            return ::testing::AssertionSuccess();
        QQuickItem *focused = m_window->activeFocusItem();
        return ::testing::AssertionFailure() << m_dialogs.surfaces()->rowCount() << " dialogs open, the focus on "
                                             << (focused ? focused->metaObject()->className() : "nothing")
                                             << (m_window->isActive() ? "" : ", the window inactive");
    }

    // Every live object of type T that the pages made.
    template<typename T>
    [[nodiscard]] QList<T *> alive() const
    {
        QList<T *> found;
        std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
            found << item->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly);
            for (QQuickItem *child : item->childItems())
                visit(child);
        };
        visit(m_window->contentItem());
        return found;
    }

    // Signs the demo user in on the sign-in screen shown now and waits for the loaded home.
    HomeScreenController *signIn()
    {
        LoginScreenController *login = nullptr;
        if (!QTest::qWaitFor([&] { return (login = alive<LoginScreenController>().value(0)) != nullptr; }, TestTime::limit(10000)))
            return nullptr;
        login->setOrganizationCode(DemoIdentity::organizationCode);
        login->setUserId(DemoIdentity::userId);
        login->setPassword(DemoIdentity::password);
        login->login();
        HomeScreenController *home = nullptr;
        (void)QTest::qWaitFor([&] {
            const auto homes = alive<HomeScreenController>();
            home = homes.size() == 1 && !homes.front()->isLoading() ? homes.front() : nullptr;
            return home != nullptr && !m_navigator->property("busy").toBool();
        }, TestTime::limit(10000));
        return home;
    }

    void capture(const QString &name)
    {
        // Keeps the pointer off the tiles, whose hover shade would read as a selection.
        QTest::mouseMove(m_window, QPoint(m_window->width() - 2, m_window->height() - 2));
        QTest::qWait(400);
        EXPECT_TRUE(Screenshots::save(*m_window, name)) << name.toStdString();
    }

    std::shared_ptr<InMemoryCredentialStore> m_credentials = std::make_shared<InMemoryCredentialStore>();
    LogCapture m_log;
    AppDialogService m_dialogs{nullptr};
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QPointer<QQuickItem> m_navigator;
};
