#include "app_router.h"
#include "controls/app_keyboard_navigation.h"
#include "menu/side_menu_controller.h"
#include "pos_v3/components/pos_selector_controller.h"
#include "pos_v3/shifts/pos_open_shift_controller.h"
#include "pos_routes.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "shift_ledger.h"
#include "support/await.h"
#include "support/pos_session_fixture.h"
#include "support/root_session.h"
#include "support/test_time.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

// A till is used from the keyboard: the real root window driven by key presses alone.
class Keyboard : public RootSessionTest
{
protected:
    [[nodiscard]] QQuickItem *focused() const { return m_window->activeFocusItem(); }

    void press(Qt::Key key)
    {
        QTest::keyClick(m_window, key);
        QTest::qWait(50);
    }

    void type(const QString &text)
    {
        for (const QChar character : text)
            QTest::keyClick(m_window, character.toLatin1());
    }

    // Tabs through the window once round and answers the object name or type of each stop.
    QStringList tabStops()
    {
        QStringList stops;
        // Held weakly: a key may run a timer that rebuilds what an earlier stop was part of.
        QList<QPointer<QQuickItem>> seen;
        for (int presses = 0; presses < 60; ++presses) {
            press(Qt::Key_Tab);
            QQuickItem *item = focused();
            if (!item || seen.contains(item))
                break;
            seen << item;
            stops << (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName());
        }
        return stops;
    }

    // Tabs until the focused item has this object name.
    bool tabTo(const QString &name)
    {
        for (int presses = 0; presses < 60; ++presses) {
            if (focused() && focused()->objectName() == name)
                return true;
            press(Qt::Key_Tab);
        }
        return false;
    }

    [[nodiscard]] AppKeyboardNavigation *keyboard() const
    {
        return m_engine->rootObjects().constFirst()->findChild<AppKeyboardNavigation *>();
    }

    // Signs the demo user in and opens a page above home.
    bool signedInAt(const QString &route)
    {
        if (!showRoot() || !signIn() || !settlesAt(1))
            return false;
        AppRouter::instance().pushNamed(route);
        return settlesAt(2);
    }
};

using KeyboardScreenshot = Keyboard;

} // namespace

TEST_F(Keyboard, SignInStartsInTheFirstFieldAndEnterInThePasswordSignsIn)
{
    ASSERT_TRUE(showRoot());
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == QStringLiteral("organizationCodeField"); }, TestTime::limit(5000)));

    type(DemoIdentity::organizationCode);
    press(Qt::Key_Return);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("userIdField"));
    type(DemoIdentity::userId);
    press(Qt::Key_Return);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("passwordField"));
    type(DemoIdentity::password);
    press(Qt::Key_Return);

    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto homes = alive<HomeScreenController>();
        return homes.size() == 1 && !homes.front()->isLoading();
    }, TestTime::limit(5000)));

}

// A refused sign-in leaves the keyboard in the password, where the cashier types it again.
TEST_F(Keyboard, AFailedSignInLeavesTheKeyboardInThePassword)
{
    ASSERT_TRUE(showRoot());
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == QStringLiteral("organizationCodeField"); }, TestTime::limit(5000)));
    type(DemoIdentity::organizationCode);
    press(Qt::Key_Return);
    type(DemoIdentity::userId);
    press(Qt::Key_Return);
    type(QStringLiteral("wrong"));
    press(Qt::Key_Return);

    LoginScreenController *login = alive<LoginScreenController>().value(0);
    ASSERT_TRUE(login);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !login->errorText().isEmpty() && !login->busy(); }, TestTime::limit(10000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == QStringLiteral("passwordField"); }, TestTime::limit(5000)))
        << (focused() ? focused()->objectName().toStdString() : "nothing");
    type(QStringLiteral("x"));
    EXPECT_EQ(login->password(), QStringLiteral("wrongx"));
}

TEST_F(Keyboard, TabReachesEveryControlOfTheSignInScreen)
{
    ASSERT_TRUE(showRoot());
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == QStringLiteral("organizationCodeField"); }, TestTime::limit(5000)));
    const QStringList stops = tabStops();
    for (const char *control : {"englishButton", "arabicButton", "organizationCodeField", "userIdField", "passwordField", "passwordVisibilityButton",
                                "loginTextButton", "loginButton", "microsoftButton", "appleButton", "privacyPolicyLink", "termsLink"})
        EXPECT_TRUE(stops.contains(QString::fromLatin1(control))) << control << " not in " << stops.join(QLatin1Char(' ')).toStdString();

    // Space on a focused button presses it, here the language switch.
    ASSERT_TRUE(tabTo(QStringLiteral("arabicButton")));
    press(Qt::Key_Space);
    EXPECT_TRUE(AppLocalizations::isSelectedLanguageRTL());
}

// A click on either language leaves the keyboard in the field the cashier was filling.
TEST_F(Keyboard, SwitchingTheLanguageKeepsTheFieldBeingFilled)
{
    ASSERT_TRUE(showRoot());
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == QStringLiteral("organizationCodeField"); }, TestTime::limit(5000)));
    press(Qt::Key_Tab);
    ASSERT_EQ(focused()->objectName(), QStringLiteral("userIdField"));
    for (const char *button : {"arabicButton", "englishButton"}) {
        const auto named = [&](QQuickItem *item) { return item->objectName() == QLatin1String(button); };
        const QList<QQuickItem *> items = alive<QQuickItem>();
        const auto found = std::ranges::find_if(items, named);
        ASSERT_NE(found, items.end()) << button;
        QQuickItem *language = *found;
        QTest::mouseClick(m_window, Qt::LeftButton, {}, language->mapToScene(QPointF(language->width() / 2, language->height() / 2)).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return AppLocalizations::isSelectedLanguageRTL() == (std::string_view(button) == "arabicButton"); }, TestTime::limit(5000))) << button;
        EXPECT_EQ(focused() ? focused()->objectName().toStdString() : std::string(), "userIdField") << button;
    }
}

TEST_F(KeyboardScreenshot, HomeIsWorkedFromTheKeyboardWithTheFocusAlwaysShown)
{
    ASSERT_TRUE(showRoot());
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(settlesAt(1));
    const QStringList stops = tabStops();
    for (const char *control : {"menuButton", "quickAccessButton", "emptyQuickAccess", "moduleHeader"})
        EXPECT_TRUE(stops.contains(QString::fromLatin1(control))) << control << " not in " << stops.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(stops.count(QStringLiteral("featureButton")), 4) << stops.join(QLatin1Char(' ')).toStdString();

    // The focused tile is marked where it stands.
    ASSERT_TRUE(tabTo(QStringLiteral("featureButton")));
    ASSERT_TRUE(keyboard());
    EXPECT_TRUE(keyboard()->focusVisible());
    EXPECT_EQ(keyboard()->focusRect(), focused()->mapRectToScene(QRectF(0, 0, focused()->width(), focused()->height())));
    capture(QStringLiteral("home_keyboard_focus"));

    // Enter opens the feature (its shift check first opens the shift stand-in); Escape comes back.
    press(Qt::Key_Return);
    ASSERT_TRUE(settlesAt(2));
    press(Qt::Key_Escape);
    EXPECT_TRUE(settlesAt(1));

    // Escape closes a dialog before it goes back from anything.
    AppRouter::instance().pushNamed(QStringLiteral("/underConstruction"));
    ASSERT_TRUE(settlesAt(2));
    auto dialog = m_dialogs.showErrorDialog(QStringLiteral("title"));
    ASSERT_TRUE(surfacesHoldFocus(1));
    press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(2000)));
    EXPECT_EQ(depth(), 2);
    await(std::move(dialog));
    press(Qt::Key_Escape);
    EXPECT_TRUE(settlesAt(1));
}

// A page or a rebuilt list may hand the focus on by itself: while the cashier works by keys, the
// control it lands on is marked like one reached by Tab; after a click it is not.
TEST_F(Keyboard, AControlGivenTheFocusIsMarkedWhileTheKeyboardIsInUse)
{
    ASSERT_TRUE(showRoot());
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(settlesAt(1));
    ASSERT_TRUE(tabTo(QStringLiteral("menuButton")));
    const QPointer<QQuickItem> menu = focused();
    ASSERT_TRUE(tabTo(QStringLiteral("quickAccessButton")));
    const QPointer<QQuickItem> quickAccess = focused();
    const auto markedOn = [&](const QQuickItem *item) {
        return item && keyboard()->focusVisible() && keyboard()->focusRect() == item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };

    ASSERT_TRUE(menu && quickAccess);
    menu->forceActiveFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return markedOn(menu); }, TestTime::limit(2000)));

    // A press on the page's plain background.
    const QPoint background(m_window->width() / 2, m_window->height() - 2);
    QTest::mousePress(m_window, Qt::LeftButton, {}, background);
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, background);
    ASSERT_TRUE(quickAccess);
    quickAccess->forceActiveFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == quickAccess && !keyboard()->focusVisible(); }, TestTime::limit(2000)));

    // The next key brings the mark back where the focus stands.
    press(Qt::Key_Shift);
    EXPECT_TRUE(QTest::qWaitFor([&] { return markedOn(quickAccess); }, TestTime::limit(2000)));
}

TEST_F(Keyboard, SideMenuAndLanguageScreenAreWorkedFromTheKeyboard)
{
    ASSERT_TRUE(signedInAt(QStringLiteral("/sideMenu")));
    const QStringList menuStops = tabStops();
    for (const char *item : {"menuItem:/about/info", "menuItem:/contactUs", "menuItem:/settings", "menuItem:/deleteAccount", "menuItem:/logout"})
        EXPECT_TRUE(menuStops.contains(QString::fromLatin1(item))) << item << " not in " << menuStops.join(QLatin1Char(' ')).toStdString();

    ASSERT_TRUE(tabTo(QStringLiteral("menuItem:/settings")));
    press(Qt::Key_Return);
    ASSERT_TRUE(settlesAt(3));
    const QString arabic = QStringLiteral("language:") + AppLocalizations::languages().constLast();
    const QStringList languageStops = tabStops();
    EXPECT_TRUE(languageStops.contains(arabic)) << languageStops.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(tabTo(arabic));
    press(Qt::Key_Return);
    ASSERT_TRUE(tabTo(QStringLiteral("confirmButton")));
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([] { return AppLocalizations::isSelectedLanguageRTL(); }, TestTime::limit(3000)));
}

// Each page opens with the keyboard on the control the cashier starts from, marked as Tab marks it:
// the home after sign-in on its first module, the language page on the language in use, closing
// the shift on its first payment method. (The point-of-sale screens: the keyboard cashier's day.)
TEST_F(Keyboard, EachPageOpensWithTheKeyboardWhereTheCashierStarts)
{
    ASSERT_TRUE(showRoot());
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(settlesAt(1));
    POSSessionManager &manager = *m_state->posSessionManager();
    POSSessionFixture::storeProfile(manager);
    POSOpenShift shift = POSSessionFixture::openShift();
    shift.profile.shiftAmounts = {std::make_shared<POSShiftAmount>(QStringLiteral("Cash"), QStringLiteral("Cash"), 0, 100)};
    await(await(manager.databaseController().getPOSShiftRepository())->createShift(DemoIdentity::userId, shift));
    struct Case
    {
        const char *name;
        QString route;
        QString control;
    };
    const Case cases[] = {
        {"the home after sign-in", QString(), QStringLiteral("moduleHeader")},
        {"the language page", QStringLiteral("/settings"), QStringLiteral("language:") + AppLocalizations::languages().constFirst()},
        {"closing the shift", QStringLiteral("/pos/close_shift"), QStringLiteral("closingAmount_Cash")},
    };
    const auto on = [this](const QString &control) {
        for (const QQuickItem *item = focused(); item; item = item->parentItem()) {
            if (item->objectName() == control)
                return true;
        }
        return false;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.route.isEmpty()) {
            AppRouter::instance().pushNamed(c.route);
            ASSERT_TRUE(settlesAt(2));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return on(c.control) && keyboard()->focusVisible(); }, TestTime::limit(10000)))
            << (focused() ? focused()->objectName().toStdString() : "nothing");
        if (!c.route.isEmpty()) {
            AppRouter::instance().goBack();
            ASSERT_TRUE(settlesAt(1));
        }
    }
}

TEST_F(Keyboard, ContactFormIsFilledAndSentFromTheKeyboard)
{
    ASSERT_TRUE(signedInAt(QStringLiteral("/contactUs")));

    ASSERT_TRUE(tabTo(QStringLiteral("requestType")));
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    // The option the arrows reached is the one marked.
    QQuickItem *marked = nullptr;
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (item->objectName().startsWith(QStringLiteral("requestTypeOption:")) && item->property("highlighted").toBool())
            marked = item;
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(m_window->contentItem());
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->objectName(), QStringLiteral("requestTypeOption:1"));
    press(Qt::Key_Return);
    // Once the list has faded out, the keyboard goes on from the drop-down.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == QStringLiteral("requestType"); }, TestTime::limit(2000)));

    press(Qt::Key_Tab);
    type(QStringLiteral("Printer"));
    // Enter in the one-line title moves on instead of adding an invisible line.
    press(Qt::Key_Return);
    type(QStringLiteral("Jams"));
    press(Qt::Key_Tab);
    ASSERT_TRUE(focused()->parentItem());
    EXPECT_EQ(focused()->parentItem()->objectName(), QStringLiteral("sendButton"));
    EXPECT_TRUE(keyboard()->focusVisible());
    press(Qt::Key_Return);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/crm/contactUs")).empty(); }, TestTime::limit(3000)));
    const auto sent = service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/crm/contactUs"));
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = QJsonDocument::fromJson(sent.front().body).object();
    EXPECT_EQ(body.value(QStringLiteral("type")).toString(), QStringLiteral("suggestion"));
    EXPECT_EQ(body.value(QStringLiteral("title")).toString(), QStringLiteral("Printer"));
    EXPECT_EQ(body.value(QStringLiteral("details")).toString(), QStringLiteral("Jams"));
}

// A question that throws something away opens on the answer that keeps it; an error opens on its
// close button. Either is marked, and Enter or Escape answers it without a Tab.
TEST_F(Keyboard, DeletionQuestionOpensOnCancelAndEnterKeepsTheAccount)
{
    ASSERT_TRUE(signedInAt(QStringLiteral("/sideMenu")));
    SideMenuController *menu = RootWindow::waitFor<SideMenuController>(*m_window);
    ASSERT_TRUE(menu);
    menu->activate(QStringLiteral("/deleteAccount"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == QStringLiteral("cancelDeletionButton"); }, TestTime::limit(3000)));
    EXPECT_TRUE(keyboard()->focusVisible());
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(2000)));
    EXPECT_EQ(depth(), 2);
}

TEST_F(Keyboard, AnErrorOpensOnItsOkWhichEnterOrEscapePresses)
{
    ASSERT_TRUE(signedInAt(QStringLiteral("/underConstruction")));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        auto dialog = m_dialogs.showErrorDialog(QStringLiteral("Invalid amount"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == QStringLiteral("errorOkButton"); }, TestTime::limit(3000))) << key;
        EXPECT_TRUE(keyboard()->focusVisible());
        press(key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(2000))) << key;
        await(std::move(dialog));
        EXPECT_EQ(depth(), 2);
    }
}

TEST_F(Keyboard, TheLogListIsOpenedFromTheKeyboardOutsideProduction)
{
    ASSERT_TRUE(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs")));
    ASSERT_TRUE(signedInAt(QStringLiteral("/about/info")));

    ASSERT_TRUE(tabTo(QStringLiteral("versionLine")));
    EXPECT_TRUE(keyboard()->focusVisible());
    press(Qt::Key_Return);
    EXPECT_TRUE(settlesAt(3));
}

TEST_F(Keyboard, EnterPicksTheFocusedRowOfASelectorDialog)
{
    QString error;
    ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
    ShiftLedger shifts;
    ASSERT_TRUE(shifts.install(service, &error)) << error.toStdString();
    ASSERT_TRUE(signedInAt(QStringLiteral("/pos/open_shift")));
    POSOpenShiftController *shift = RootWindow::waitFor<POSOpenShiftController>(*m_window);
    ASSERT_TRUE(shift);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->inherits("QQuickItemDelegate"); }, TestTime::limit(3000)));
    press(Qt::Key_Return);
    ASSERT_TRUE(surfacesHoldFocus(1));

    // The dialog opens on the profile's row.
    const auto onDialogRow = [&] { return focused() && focused()->inherits("QQuickItemDelegate") && insidePopup(focused()); };
    ASSERT_TRUE(QTest::qWaitFor(onDialogRow, TestTime::limit(10000)));
    press(Qt::Key_Return);

    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(2000)));
    EXPECT_TRUE(shift->profileSelector()->hasSelection());
}
