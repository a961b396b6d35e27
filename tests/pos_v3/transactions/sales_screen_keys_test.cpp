/*
 * Drives the sales screen with key events sent straight to its window and checks who gets them:
 * the search field, the cart or an open question. SetUp signs in, stores a profile, an open shift
 * and one item, and opens the screen, so a test starts with the search field focused. Typing and
 * scanning go through the same helper and differ in their time stamps and the scanner's closing
 * Enter, so the speed of the test run does not matter. Cart, focus and dialogs are mostly polled
 * with a ten second limit, because the screen may react only after the event loop has run.
 */
#include "pos_v3/transactions/pos_transactions_screen_controller.h"

#include "app_offline_controller.h"
#include "connectivity_source.h"
#include "pos_routes.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/models/cart_lines_extensions.h"
#include "reachability_checker.h"
#include "support/await.h"
#include "support/pos_session_fixture.h"
#include "support/root_session.h"
#include "support/scene_window.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace {

// The sales screen in the app's root, on the offscreen platform, driven by keys with the time
// stamps the test gives them: a person types, the desktop scanner types its bursts.
class SalesScreenKeys : public RootSessionTest
{
protected:
    void SetUp() override
    {
        RootSessionTest::SetUp();
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        ASSERT_NE(showRoot(QSize(1280, 800)), nullptr);
        HomeScreenController *home = signIn();
        ASSERT_NE(home, nullptr);
        openTill();
        home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
        // The list of live controllers is empty until the screen exists; value(0) then gives null,
        // and the && keeps isLoaded() from being called on it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (m_sales = alive<POSTransactionsScreenController>().value(0)) && m_sales->isLoaded(); }, 10000));
        // Keys go to whichever item has the focus, so a test that typed before this point could
        // lose its first characters.
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == "itemSearchField"; }, 10000)) << focusedName();
    }

    void TearDown() override
    {
        // The offline controller is reached through a single instance that outlives the test, so a
        // test that ended offline would hand that state to the next one. This also runs after a
        // failed assertion.
        setOnline(true);
        RootSessionTest::TearDown();
    }

    // Runs before the module is activated, so the screen finds the profile, shift and item already
    // stored. In the nested awaits the inner one fetches the repository and the outer one waits
    // for the save.
    void openTill()
    {
        POSSessionManager &manager = *m_state->posSessionManager();
        POSProfileData profile = POSSessionFixture::profileData();
        profile.receiptPrintFormat = QStringLiteral("<html><body>{{grandTotal}}</body></html>");
        profile.defaultCustomer = POSSessionFixture::customer(QStringLiteral("C-1"), QStringLiteral("Ali Hassan"), 500);
        await(await(manager.databaseController().getCustomerRepository())->saveCustomers({profile.defaultCustomer}));
        POSSessionFixture::storeProfile(manager, profile);
        POSSessionFixture::openShiftOf(manager, DemoIdentity::userId);
        POSItem zinc(QStringLiteral("ZINC-50"), QStringLiteral("Zinc tablets"));
        zinc.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
        zinc.priceListRate = 15;
        zinc.quantity = 100;
        zinc.defaultUOM = QStringLiteral("Box");
        // The same constant is what scan() sends, which ties the burst to this item.
        zinc.barcodes = {kBarcode};
        await(await(manager.databaseController().getPOSItemRepository())->saveItems({zinc}));
    }

    // No real network is touched: the signals of the controller's own child objects are emitted
    // from outside. Going online is reported by the reachability checker, going offline by the
    // connectivity source.
    static void setOnline(bool online)
    {
        AppOfflineController &offline = AppOfflineController::instance();
        if (online)
            emit offline.findChild<ReachabilityChecker *>()->statusChanged(true);
        else
            emit offline.findChild<ConnectivitySource *>()->connectivityChanged(ConnectivityResult::None);
    }

    // Keys at a person's pace, 150 ms apart by their stamps.
    void type(const QString &text) { keys(text, 150); }
    // The scanner's burst: 5 ms apart, ending in Enter.
    void scan(const QString &code) { keys(code + QChar(u'\r'), 5); }

    void keys(const QString &text, ulong gapMs)
    {
        // A second of silence before each call keeps two calls from running into one burst. After
        // type("zi") ends at 1'000'001'300, the first key of a scan is stamped 1'000'002'305, and
        // its 14 keys span 65 ms.
        m_stamp += 1000;
        for (const QChar character : text) {
            m_stamp += gapMs;
            // Qt's codes for letter keys are those of the capitals, so 'z' is sent as Key_Z while
            // the event's text stays "z". Carriage return has no such match and is mapped by hand.
            const int key = character == u'\r' ? int(Qt::Key_Return) : int(character.toUpper().unicode());
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, Qt::NoModifier, QString(character));
                event.setTimestamp(m_stamp);
                QCoreApplication::sendEvent(m_window, &event);
            }
        }
    }

    // Leaves m_stamp alone; meant for single keys that answer a question.
    void press(Qt::Key key) { QTest::keyClick(m_window, key); }

    [[nodiscard]] std::string focusedName() const
    {
        const QQuickItem *focused = m_window->activeFocusItem();
        // An empty name when nothing has the focus makes a comparison fail with a readable message
        // instead of a crash.
        return focused ? focused->objectName().toStdString() : std::string();
    }
    [[nodiscard]] QQuickItem *searchField() const { return SceneWindow::findIn(m_window->contentItem(), QStringLiteral("itemSearchField")); }
    [[nodiscard]] int openSurfaces() const { return AppDialogService::current()->surfaces()->rowCount(); }
    [[nodiscard]] qsizetype lines() const { return m_sales->controller()->posCart().lines().size(); }
    // Sums quantities, so two scans of one item count as 2 whether they share a cart line or not;
    // lines() counts the rows.
    [[nodiscard]] double pieces() const { return CartLinesExtensions::totalQuantity(m_sales->controller()->posCart().lines()); }

    [[nodiscard]] QStringList toasts() const
    {
        const AppToastModel *model = AppDialogService::current()->toasts();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->data(model->index(row), AppToastModel::TextRole).toString();
        return texts;
    }

    // Offline with the sale in progress: the question whether to clear it shows.
    bool goOfflineAndWaitForTheQuestion()
    {
        // The question comes with the change to offline, so a second round has to go online first.
        // No other surface may be open beforehand, since the wait below looks for exactly one.
        setOnline(true);
        if (!QTest::qWaitFor([&] { return m_sales->isOnline(); }, 10000))
            return false;
        setOnline(false);
        return QTest::qWaitFor([&] { return openSurfaces() == 1; }, 10000);
    }

    static inline const QString kBarcode = QStringLiteral("6221000000017");
    POSTransactionsScreenController *m_sales = nullptr;
    ulong m_stamp = 1'000'000'000;
};

TEST_F(SalesScreenKeys, AScanIntoTheSearchFieldAddsTheItemAndLeavesTheFieldAsItWas)
{
    type(QStringLiteral("zi"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchField()->property("text").toString() == QStringLiteral("zi"); }, 10000));

    scan(kBarcode);
    // The cart line shows that the burst has been handled; only then do the checks of the
    // unchanged field mean anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 1; }, 10000));
    EXPECT_EQ(searchField()->property("text").toString(), QStringLiteral("zi"));
    EXPECT_EQ(m_sales->itemList()->searchText(), QStringLiteral("zi"));
    EXPECT_EQ(focusedName(), "itemSearchField");
    // The code must not have ended up as a search of the item list either.
    for (const Filter &filter : m_sales->controller()->itemController().filters)
        EXPECT_NE(filter.value, kBarcode);
    const QString added = POSTexts::text(QStringLiteral("item_added_successfully"), {QStringLiteral("Zinc tablets")});
    // Toasts about other things are filtered out, and comparing with a one-element list also
    // catches a second toast for the same item.
    EXPECT_EQ(toasts().filter(QRegularExpression(QStringLiteral("Zinc tablets|ZINC-50"))), QStringList{added})
        << toasts().join(u'|').toStdString();

    // Typing goes on where it stopped.
    type(QStringLiteral("n"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return searchField()->property("text").toString() == QStringLiteral("zin"); }, 10000));
}

// Asks the question three times: Escape keeps the sale, Return on the focused answer keeps it, and
// Tab followed by Return clears it.
TEST_F(SalesScreenKeys, TheClearSaleQuestionOfGoingOfflineHoldsTheKeyboard)
{
    scan(kBarcode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 1; }, 10000));

    ASSERT_TRUE(goOfflineAndWaitForTheQuestion());
    // The keyboard is in the question as it shows, on the answer that keeps the sale, marked by the focus ring.
    EXPECT_EQ(focusedName(), "cancelButton");
    EXPECT_TRUE(m_window->activeFocusItem()->property("visualFocus").toBool());
    // A page behind that takes the focus late loses it again. A scanned code still goes into the
    // sale, but the burst's Enter does not answer the question.
    searchField()->forceActiveFocus();
    // Checked without waiting, so the focus has to come back within the forceActiveFocus() call
    // itself.
    EXPECT_EQ(focusedName(), "cancelButton");
    scan(kBarcode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pieces() == 2; }, 10000));
    // The Enter was sent before the wait for the second piece, so an answer triggered by it would
    // show here.
    EXPECT_EQ(openSurfaces(), 1);
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, 10000));
    EXPECT_EQ(pieces(), 2);

    ASSERT_TRUE(goOfflineAndWaitForTheQuestion());
    // No Tab first: Return lands on the cancel button that has the focus from the start.
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, 10000));
    EXPECT_EQ(pieces(), 2);

    ASSERT_TRUE(goOfflineAndWaitForTheQuestion());
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "confirmButton");
    press(Qt::Key_Return);
    // Both conditions are polled together, as the dialog may close before the cart is emptied.
    EXPECT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0 && lines() == 0; }, 10000));
}

} // namespace
