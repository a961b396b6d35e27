/*
 * Drives the point-of-sale home through the app's real window with mouse and keyboard, and saves
 * pictures on the way. A test shows the root, signs in, stores a profile with an open shift and
 * notes the navigation depth of the home; each later step is checked against that depth, one more
 * for the point-of-sale home and two more for a screen above it. The helpers poll, because
 * screens, controllers and shift answers arrive through the event loop. The tests that loop over
 * languages return to the home at the end of each round, so the next one starts from the same
 * place.
 */
#include "pos_v3/controllers/pos_home_controller.h"

#include "app_router.h"
#include "controls/app_surface_model.h"
#include "configuration/service_configuration.h"
#include "pos_routes.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/shifts/pos_close_shift_controller.h"
#include "pos_v3/transactions/pos_transactions_screen_controller.h"
#include "support/focus_mark.h"
#include "support/pos_session_fixture.h"
#include "support/test_time.h"
#include "support/root_session.h"
#include "support/scene_window.h"

#include <QTest>

namespace {

// The point-of-sale home in the app's root, opened by the home's "Point of sale" bar with the demo
// cashier's shift open.
class POSHomeScreenScreenshot : public RootSessionTest
{
protected:
    // The base goes first, because the routes are installed on its service. A failed install is
    // fatal here, so the test body does not run without them.
    void SetUp() override
    {
        RootSessionTest::SetUp();
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
    }

    // Stores the profile and then opens the shift for the demo cashier's id. The callers sign in
    // first, because the session manager is taken from the app's state.
    void openTill()
    {
        POSSessionManager &manager = *m_state->posSessionManager();
        POSSessionFixture::storeProfile(manager);
        POSSessionFixture::openShiftOf(manager, DemoIdentity::userId);
    }

    // Answers null when nothing matches, which the tests use both to wait for an item and to see
    // one go.
    [[nodiscard]] QQuickItem *visibleItem(const QString &name) const { return SceneWindow::findIn(m_window->contentItem(), name); }

    // Presses the middle of the item, which must not be null. An item 200 wide and 40 high is hit
    // at its own (100, 20), mapped to the scene because the window takes the position in its own
    // coordinates.
    void click(QQuickItem *item) const
    {
        QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // The point-of-sale home's sales button opens the sales screen above it.
    POSTransactionsScreenController *openSales(int homeDepth)
    {
        // Filled by the poll below. Features are matched by their translated label, so the search
        // works in whichever language is set.
        QQuickItem *sales = nullptr;
        (void)QTest::qWaitFor([&] {
            // Looked up again on each poll. A list that is not there yet counts as one without
            // children, and the poll goes on.
            QQuickItem *features = visibleItem(QStringLiteral("posHomeFeatures"));
            for (QQuickItem *child : features ? features->childItems() : QList<QQuickItem *>()) {
                if (!sales && child->property("label").toString() == AppLocalizations::text(QStringLiteral("sales")))
                    sales = child;
            }
            return sales != nullptr;
        }, TestTime::limit(10000));
        EXPECT_NE(sales, nullptr);
        // EXPECT_NE does not leave the function, and gtest's ASSERT macros cannot be used in one
        // that returns a value. The null goes back to the caller, which asserts on it.
        if (!sales)
            return nullptr;
        click(sales);
        // The poll assigns and tests in one step: value(0) gives null while no such controller is
        // alive, and the wait ends only when the found one has loaded.
        POSTransactionsScreenController *screen = nullptr;
        (void)QTest::qWaitFor([&] { return (screen = alive<POSTransactionsScreenController>().value(0)) && screen->isLoaded(); },
                              TestTime::limit(10000));
        EXPECT_TRUE(screen && screen->isLoaded()) << (screen ? screen->errorText().toStdString() : "no screen");
        // With the home at depth 1, the point-of-sale home is at 2 and the sales screen at 3.
        EXPECT_TRUE(settlesAt(homeDepth + 2));
        return screen;
    }

    // The "Point of sale" bar of the home opens the point-of-sale home, which asks for the shift.
    POSHomeController *openPosHome(int homeDepth)
    {
        QQuickItem *header = visibleItem(QStringLiteral("moduleHeader"));
        if (!header)
            return nullptr;
        click(header);
        // Waits for the shift answer as well as for the controller. Either answer will do, since
        // has_value is true for a closed shift too.
        POSHomeController *posHome = nullptr;
        (void)QTest::qWaitFor([&] { return (posHome = alive<POSHomeController>().value(0)) && posHome->isShiftOpen().has_value(); }, TestTime::limit(10000));
        EXPECT_TRUE(settlesAt(homeDepth + 1));
        return posHome;
    }
};

TEST_F(POSHomeScreenScreenshot, TheModuleBarOpensTheFeaturesAndTheCloseShiftButtonFollowsTheShift)
{
    ASSERT_NE(showRoot(), nullptr);
    ASSERT_NE(signIn(), nullptr);
    openTill();
    // Taken while the home is on top, so the depths expected below do not depend on what lies
    // under it.
    const int homeDepth = depth();
    // The first size is wider than high and counts as landscape, the second as portrait. With two
    // languages that makes four rounds, told apart in a failure by the trace.
    for (const QSize size : {QSize(1280, 800), QSize(420, 820)}) {
        for (const char *language : {"en", "ar"}) {
            SCOPED_TRACE(std::string(language) + (size.width() > size.height() ? " landscape" : " portrait"));
            m_window->resize(size);
            // Set before the screen is opened, so the title and the expected text are taken in the
            // same language.
            AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(language));
            POSHomeController *posHome = openPosHome(homeDepth);
            ASSERT_NE(posHome, nullptr);
            EXPECT_EQ(posHome->title(), AppLocalizations::text(QStringLiteral("zunta_pos")));
            QQuickItem *closeShift = nullptr;
            // Waited for and kept apart from the depth check, because the button depends on the
            // shift answer and may show later than the screen.
            ASSERT_TRUE(QTest::qWaitFor([&] { return (closeShift = visibleItem(QStringLiteral("posHomeCloseShift"))) != nullptr; }, TestTime::limit(5000)));
            QQuickItem *features = visibleItem(QStringLiteral("posHomeFeatures"));
            ASSERT_NE(features, nullptr);
            // Reads the count of the list object itself; the number of child items need not be the
            // same, as not each child has to be a feature.
            EXPECT_EQ(features->property("featureList").value<QObject *>()->property("count").toInt(), 4);
            capture(QStringLiteral("pos_home_") + (size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait")));

            // The shift screens' events take the button away and bring it back without a reload.
            ServiceConfiguration::eventBus().fire(POSShiftStateChangedEvent{false});
            // Nothing here closes the stored shift, so the button goes because of the event alone.
            EXPECT_TRUE(QTest::qWaitFor([&] { return visibleItem(QStringLiteral("posHomeCloseShift")) == nullptr; }, TestTime::limit(5000)));
            ServiceConfiguration::eventBus().fire(POSShiftStateChangedEvent{true});
            EXPECT_TRUE(QTest::qWaitFor([&] { return visibleItem(QStringLiteral("posHomeCloseShift")) != nullptr; }, TestTime::limit(5000)));

            // The home button goes back to the home.
            QQuickItem *homeButton = visibleItem(QStringLiteral("appBarHome"));
            ASSERT_NE(homeButton, nullptr);
            click(homeButton);
            EXPECT_TRUE(settlesAt(homeDepth));
            // A controller still alive in the next round could be the first one found by
            // openPosHome, which would then hand back the old screen's controller. The round
            // therefore ends only when it is gone.
            EXPECT_TRUE(QTest::qWaitFor([&] { return alive<POSHomeController>().isEmpty(); }, TestTime::limit(5000)));
        }
    }
}

// The keyboard starts on the first feature and every Tab lands on a control the cashier sees marked.
TEST_F(POSHomeScreenScreenshot, TheKeyboardStartsOnTheFirstFeatureAndEveryTabIsMarked)
{
    ASSERT_NE(showRoot(QSize(1280, 800)), nullptr);
    ASSERT_NE(signIn(), nullptr);
    openTill();
    const int homeDepth = depth();
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(language));
        // The keys and the focus checks below need the window to be the active one.
        ASSERT_TRUE(Screenshots::activate(*m_window));
        ASSERT_NE(openPosHome(homeDepth), nullptr);
        const QString sales = AppLocalizations::text(QStringLiteral("sales"));
        // Empty both when nothing has the focus and when the focused item has no label.
        const auto focusedLabel = [&] { return m_window->activeFocusItem() ? m_window->activeFocusItem()->property("label").toString() : QString(); };
        // Both conditions are asked in the same poll, because the focus and its mark need not
        // appear at the same moment. The message reads them again after the wait, so it tells the
        // last state.
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusedLabel() == sales && FocusMark::missing(*m_window).isEmpty(); }, TestTime::limit(5000)))
            << focusedLabel().toStdString() << "; " << FocusMark::missing(*m_window).toStdString();
        capture(QStringLiteral("pos_home_keyboard_start"));

        // Each stop is noted as object name, slash, label. The list serves the search below and
        // shows the path so far when a mark is missing.
        QStringList passed;
        for (int presses = 0; presses < 6; ++presses) {
            QTest::keyClick(m_window, Qt::Key_Tab);
            const QQuickItem *focused = m_window->activeFocusItem();
            passed << (focused ? focused->objectName() + u'/' + focused->property("label").toString() : QStringLiteral("nothing"));
            // A missing mark is given time to appear before the next Tab, so each stop is judged
            // by itself.
            EXPECT_TRUE(QTest::qWaitFor([&] { return FocusMark::missing(*m_window).isEmpty(); }, TestTime::limit(2000)))
                << FocusMark::missing(*m_window).toStdString() << " after " << passed.join(u' ').toStdString();
            if (presses == 0)
                capture(QStringLiteral("pos_home_keyboard_first_tab"));
        }
        // Sales is not looked for, since the focus started on it. The other three must be among
        // the six stops, in whatever order.
        for (const char *feature : {"search_invoices", "return_item", "payment_entry"})
            EXPECT_TRUE(passed.contains(QStringLiteral("moduleFeature/") + AppLocalizations::text(QString::fromLatin1(feature)))) << feature << " not in " << passed.join(u' ').toStdString();
        QQuickItem *homeButton = visibleItem(QStringLiteral("appBarHome"));
        ASSERT_NE(homeButton, nullptr);
        click(homeButton);
        ASSERT_TRUE(settlesAt(homeDepth));
    }
}

TEST_F(POSHomeScreenScreenshot, AFeatureOpensItsScreenAndTheCloseShiftButtonItsScreen)
{
    ASSERT_NE(showRoot(QSize(1280, 800)), nullptr);
    HomeScreenController *home = signIn();
    ASSERT_NE(home, nullptr);
    openTill();
    const int homeDepth = depth();
    ASSERT_NE(openPosHome(homeDepth), nullptr);

    // The first feature, sales, opens its screen above the point-of-sale home.
    QQuickItem *features = visibleItem(QStringLiteral("posHomeFeatures"));
    ASSERT_NE(features, nullptr);
    ASSERT_FALSE(features->childItems().isEmpty());
    QQuickItem *sales = nullptr;
    for (QQuickItem *child : features->childItems()) {
        if (!sales && child->property("label").toString() == AppLocalizations::text(QStringLiteral("sales")))
            sales = child;
    }
    ASSERT_NE(sales, nullptr);
    click(sales);
    // The controller's existence is enough here; unlike openSales, this does not wait for its data
    // to load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alive<POSTransactionsScreenController>().isEmpty(); }, TestTime::limit(10000)));
    ASSERT_TRUE(settlesAt(homeDepth + 2));
    // The sale has no lines, and the screen is expected to close without a question.
    AppRouter::instance().goBack();
    ASSERT_TRUE(settlesAt(homeDepth + 1));

    QQuickItem *closeShift = nullptr;
    // Looked up only after the way back, when the point-of-sale home is on top again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (closeShift = visibleItem(QStringLiteral("posHomeCloseShift"))) != nullptr; }, TestTime::limit(5000)));
    click(closeShift);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alive<POSCloseShiftController>().isEmpty(); }, TestTime::limit(10000)));
    ASSERT_TRUE(settlesAt(homeDepth + 2));
    // Left with the shift still open: the point-of-sale home stays.
    AppRouter::instance().goBack();
    EXPECT_TRUE(settlesAt(homeDepth + 1));
    EXPECT_FALSE(alive<POSHomeController>().isEmpty());
    // Asks the session manager and not the screen: leaving the close-shift screen must not have
    // closed the shift.
    EXPECT_TRUE(await(m_state->posSessionManager()->hasOpenShift()));
}

// Escape on a sale with lines asks, saying that it leaves, and then lands where the back arrow
// does: the point-of-sale home the sales screen was opened from.
TEST_F(POSHomeScreenScreenshot, EscapeFromASaleWithLinesLandsWhereTheBackArrowDoes)
{
    ASSERT_NE(showRoot(QSize(1280, 800)), nullptr);
    HomeScreenController *home = signIn();
    ASSERT_NE(home, nullptr);
    POSSessionManager &manager = *m_state->posSessionManager();
    // The profile is completed before it is stored, so the sales screen opens with the default
    // customer and the receipt format in place.
    POSProfileData profile = POSSessionFixture::profileData();
    profile.receiptPrintFormat = QStringLiteral("<html><body>{{grandTotal}}</body></html>");
    profile.defaultCustomer = POSSessionFixture::customer(QStringLiteral("C-1"), QStringLiteral("Ali Hassan"), 500);
    // The inner await gives the repository, the outer one waits for the save. The customer is
    // stored under the same id that the profile names.
    await(await(manager.databaseController().getCustomerRepository())->saveCustomers({profile.defaultCustomer}));
    POSSessionFixture::storeProfile(manager, profile);
    POSSessionFixture::openShiftOf(manager, DemoIdentity::userId);
    const int homeDepth = depth();
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        SCOPED_TRACE(language.toStdString());
        AppLocalizations::instance().setCurrentLanguage(language);
        ASSERT_NE(openPosHome(homeDepth), nullptr);
        POSTransactionsScreenController *sales = openSales(homeDepth);
        ASSERT_NE(sales, nullptr);
        POSItem item(QStringLiteral("PARA-500"), QStringLiteral("Paracetamol"));
        item.priceListRate = 25;
        item.quantity = 100;
        item.defaultUOM = QStringLiteral("Box");
        item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
        // The item is stored before it goes into the cart. The second language saves the same id
        // again.
        await(await(m_state->posSessionManager()->databaseController().getPOSItemRepository())->saveItems({item}));
        // Added through the controller and not through the screen's search, because the question
        // only needs a cart with a line.
        await(sales->controller()->addOrReplaceItem(SearchItemResult{item, std::nullopt}));
        ASSERT_FALSE(sales->controller()->posCart().lines().isEmpty());

        QTest::keyClick(m_window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return visibleItem(QStringLiteral("confirmButton")) != nullptr; }, TestTime::limit(10000)));
        // Exactly one surface may be open. Its title lies two maps deep, in the properties of the
        // options of row 0, and is polled because the button may be found first.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return m_dialogs.surfaces()->rowCount() == 1
                   && m_dialogs.surfaces()->index(0).data(AppSurfaceModel::OptionsRole).toMap().value(QStringLiteral("properties")).toMap()
                              .value(QStringLiteral("title")) == AppLocalizations::text(QStringLiteral("clear_transaction_and_leave"));
        }, TestTime::limit(5000)));
        capture(QStringLiteral("sales_leave_question_") + language);
        QQuickItem *question = visibleItem(QStringLiteral("confirmButton"));
        ASSERT_NE(question, nullptr);
        click(question);
        // One above the home: the answer closes the sales screen and leaves the point-of-sale home
        // under it.
        EXPECT_TRUE(settlesAt(homeDepth + 1));
        EXPECT_FALSE(alive<POSHomeController>().isEmpty());
        AppRouter::instance().goBack();
        ASSERT_TRUE(settlesAt(homeDepth));
    }
    // The language belongs to one instance shared by the whole test program, so it is put back for
    // the tests that run after this one.
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
}

} // namespace
