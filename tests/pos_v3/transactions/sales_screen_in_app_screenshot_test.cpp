#include "pos_v3/transactions/pos_transactions_screen_controller.h"

#include "app_router.h"
#include "pos_routes.h"
#include "pos_shared/keyboard_wedge_scanner.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/models/cart_lines_extensions.h"
#include "support/await.h"
#include "support/pos_session_fixture.h"
#include "support/root_session.h"
#include "support/scene_window.h"
#include "support/test_time.h"
#include "support/till_shape.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// The sales screen in the app's root: from the home's sales button, with the demo cashier's shift
// already open, to the returns screen by the app bar and back home.
class SalesScreenInAppScreenshot : public RootSessionTest
{
protected:
    void SetUp() override
    {
        RootSessionTest::SetUp();
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
    }

    void openTill()
    {
        POSSessionManager &manager = *m_state->posSessionManager();
        POSProfileData profile = POSSessionFixture::profileData();
        profile.receiptPrintFormat = QStringLiteral("<html><body>{{grandTotal}}</body></html>");
        profile.defaultCustomer = POSSessionFixture::customer(QStringLiteral("C-1"), QStringLiteral("Ali Hassan"), 500);
        await(await(manager.databaseController().getCustomerRepository())->saveCustomers({profile.defaultCustomer}));
        POSSessionFixture::storeProfile(manager, profile);
        POSSessionFixture::openShiftOf(manager, DemoIdentity::userId);
    }

    [[nodiscard]] POSTransactionsScreenController *screenOf(const QString &type) const
    {
        for (POSTransactionsScreenController *screen : alive<POSTransactionsScreenController>()) {
            if (screen->transactionType() == type && screen->isLoaded())
                return screen;
        }
        return nullptr;
    }

    [[nodiscard]] QQuickItem *visibleItem(const QString &name) const { return SceneWindow::findIn(m_window->contentItem(), name); }

    void click(QQuickItem *item) const
    {
        QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
};

TEST_F(SalesScreenInAppScreenshot, TheHomeOpensTheSalesScreenWhoseBarJumpsToReturnsAndBack)
{
    ASSERT_NE(showRoot(QSize(1280, 800)), nullptr);
    HomeScreenController *home = signIn();
    ASSERT_NE(home, nullptr);
    const int homeDepth = depth();
    openTill();

    home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenOf(QStringLiteral("Sales")) != nullptr; }, TestTime::limit(10000)));
    ASSERT_TRUE(settlesAt(homeDepth + 1));
    EXPECT_TRUE(screenOf(QStringLiteral("Sales"))->hasCustomer());
    // Once the pushed page has loaded its layout, the cashier can scan or type at once.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *focused = m_window->activeFocusItem();
        return focused && focused->objectName() == QStringLiteral("itemSearchField");
    }, TestTime::limit(2000))) << (m_window->activeFocusItem() ? qPrintable(m_window->activeFocusItem()->objectName()) : "none");
    capture(QStringLiteral("sales_screen_in_app"));

    // The screen's own button does nothing; another one replaces the screen above home.
    QQuickItem *sales = visibleItem(QStringLiteral("jump:/pos/sales"));
    ASSERT_NE(sales, nullptr);
    click(sales);
    ASSERT_TRUE(WindowSettling::settle(*m_window));
    EXPECT_EQ(depth(), homeDepth + 1);
    EXPECT_EQ(alive<POSTransactionsScreenController>().size(), 1);

    QQuickItem *returns = visibleItem(QStringLiteral("jump:/pos/returns"));
    ASSERT_NE(returns, nullptr);
    click(returns);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenOf(QStringLiteral("Returns")) != nullptr; }, TestTime::limit(10000)));
    ASSERT_TRUE(settlesAt(homeDepth + 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive<POSTransactionsScreenController>().size() == 1; }, TestTime::limit(2000)));
    capture(QStringLiteral("returns_screen_in_app"));

    QQuickItem *back = visibleItem(QStringLiteral("appBarBack"));
    ASSERT_NE(back, nullptr);
    click(back);
    EXPECT_TRUE(settlesAt(homeDepth));
}

// On a small screen the bar's title gives way: nothing is drawn over it and the actions stay inside
// the window, in either direction.
class SalesBarFits : public SalesScreenInAppScreenshot, public ::testing::WithParamInterface<const char *>
{
protected:
    [[nodiscard]] QRectF sceneRect(QQuickItem *item) const { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
};

TEST_P(SalesBarFits, JumpButtonsTitleAndActionsShareTheWidth)
{
    AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
    ASSERT_NE(showRoot(QSize(1024, 768)), nullptr);
    HomeScreenController *home = signIn();
    ASSERT_NE(home, nullptr);
    openTill();
    home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenOf(QStringLiteral("Sales")) != nullptr; }, TestTime::limit(10000)));
    capture(QStringLiteral("sales_bar_1024"));

    QQuickItem *title = visibleItem(QStringLiteral("appBarTitle"));
    QQuickItem *lastJump = visibleItem(QStringLiteral("jump:/pos/payment_entry"));
    QQuickItem *connection = visibleItem(QStringLiteral("connectionIndicator"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(lastJump, nullptr);
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(sceneRect(title).intersects(sceneRect(lastJump)));
    const QRectF window(0, 0, m_window->width(), m_window->height());
    EXPECT_TRUE(window.contains(sceneRect(connection))) << sceneRect(connection).x();
}

INSTANTIATE_TEST_SUITE_P(Languages, SalesBarFits, ::testing::Values("en", "ar"));

// The item list keeps to its column: the search row, the list controls and every card stay inside
// the details panel, clear of each other and of the transaction panel, and each card keeps room
// for its item's title.
class SalesScreenFits : public SalesScreenInAppScreenshot, public ::testing::WithParamInterface<TillShape>
{
protected:
    [[nodiscard]] static QRectF sceneRect(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
    [[nodiscard]] static bool inside(const QRectF &outer, const QRectF &inner) { return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner); }

    // The grid's item cards now laid out.
    [[nodiscard]] static QList<QQuickItem *> cardsOf(QQuickItem *grid)
    {
        QList<QQuickItem *> cards;
        for (QQuickItem *cell : grid->property("contentItem").value<QQuickItem *>()->childItems()) {
            QQuickItem *card = cell->childItems().value(0);
            if (cell->isVisible() && card && card->width() > 0 && SceneWindow::findIn(card, QStringLiteral("itemTitle")))
                cards << card;
        }
        return cards;
    }

    static POSItem storeItem(const QString &code, const QString &title, double rate)
    {
        POSItem item(code, title);
        item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
        item.priceListRate = rate;
        item.quantity = 40;
        return item;
    }
};

TEST_P(SalesScreenFits, TheItemListStaysInsideItsPanel)
{
    AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam().language));
    ASSERT_NE(showRoot(GetParam().size), nullptr);
    HomeScreenController *home = signIn();
    ASSERT_NE(home, nullptr);
    openTill();
    const auto items = await(m_state->posSessionManager()->databaseController().getPOSItemRepository());
    await(items->saveItems({storeItem(QStringLiteral("PARA-500"), QStringLiteral("Paracetamol 500 mg"), 12.5),
                            storeItem(QStringLiteral("PHONE-X"), QStringLiteral("Phone X"), 9000),
                            storeItem(QStringLiteral("WATER-1L"), QStringLiteral("مياه معدنية 1 لتر"), 7.25)}));
    home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenOf(QStringLiteral("Sales")) != nullptr; }, TestTime::limit(10000)));
    QQuickItem *grid = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (grid = visibleItem(QStringLiteral("itemGrid"))) && cardsOf(grid).size() == 3; }, TestTime::limit(10000)));
    capture(QStringLiteral("sales_item_list_%1").arg(GetParam().size.width()));

    const QRectF panel = sceneRect(visibleItem(QStringLiteral("detailsPanel")));
    EXPECT_FALSE(panel.intersects(sceneRect(visibleItem(QStringLiteral("transactionPanel")))));
    for (const char *name : {"itemSearchField", "advancedFilter", "clearFilter", "autoAdd", "listButton", "gridButton", "itemGrid"}) {
        QQuickItem *control = visibleItem(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(inside(panel, sceneRect(control))) << name;
    }
    QList<QRectF> seen;
    for (QQuickItem *card : cardsOf(grid)) {
        const QRectF rect = sceneRect(card);
        EXPECT_TRUE(inside(panel, rect)) << rect.x() << ',' << rect.y() << ' ' << rect.width();
        QQuickItem *title = SceneWindow::findIn(card, QStringLiteral("itemTitle"));
        EXPECT_GT(title->height(), 0.0);
        EXPECT_TRUE(inside(rect, sceneRect(title)));
        EXPECT_TRUE(inside(rect, sceneRect(SceneWindow::findIn(card, QStringLiteral("itemPrice")))));
        for (const QRectF &other : seen)
            EXPECT_FALSE(rect.intersects(other));
        seen << rect;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SalesScreenFits,
                         ::testing::Values(TillShape{QSize(1280, 800), "en"}, TillShape{QSize(1280, 800), "ar"}, TillShape{QSize(1024, 768), "en"},
                                           TillShape{QSize(1024, 768), "ar"}));
// The sales screen in the app's root, on the offscreen platform, driven by keys with the time
// stamps the test gives them: a person types, the desktop scanner types its bursts.
class SalesScreenKeys : public SalesScreenInAppScreenshot
{
protected:
    void SetUp() override
    {
        SalesScreenInAppScreenshot::SetUp();
        ASSERT_NE(showRoot(QSize(1280, 800)), nullptr);
        HomeScreenController *home = signIn();
        ASSERT_NE(home, nullptr);
        openTill();
        storeZinc();
        home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return (m_sales = screenOf(QStringLiteral("Sales"))) != nullptr; }, TestTime::limit(10000)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == "itemSearchField"; }, TestTime::limit(10000))) << focusedName();
    }

    void TearDown() override
    {
        setOnline(true);
        SalesScreenInAppScreenshot::TearDown();
    }

    void storeZinc()
    {
        POSItem zinc(QStringLiteral("ZINC-50"), QStringLiteral("Zinc tablets"));
        zinc.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
        zinc.priceListRate = 15;
        zinc.quantity = 100;
        zinc.defaultUOM = QStringLiteral("Box");
        zinc.barcodes = {kBarcode};
        await(await(m_state->posSessionManager()->databaseController().getPOSItemRepository())->saveItems({zinc}));
    }

    // Keys at a person's pace, 150 ms apart by their stamps.
    void type(const QString &text) { keys(text, 150); }
    // The scanner's burst: 5 ms apart, ending in Enter.
    void scan(const QString &code) { keys(code + QChar(u'\r'), 5); }

    void keys(const QString &text, ulong gapMs)
    {
        m_stamp += 1000;
        for (const QChar character : text) {
            m_stamp += gapMs;
            const int key = character == u'\r' ? int(Qt::Key_Return) : int(character.toUpper().unicode());
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, Qt::NoModifier, QString(character));
                event.setTimestamp(m_stamp);
                QCoreApplication::sendEvent(m_window, &event);
            }
        }
    }

    void press(Qt::Key key) { QTest::keyClick(m_window, key); }

    [[nodiscard]] std::string focusedName() const
    {
        const QQuickItem *focused = m_window->activeFocusItem();
        return focused ? focused->objectName().toStdString() : std::string();
    }
    [[nodiscard]] QQuickItem *searchField() const { return visibleItem(QStringLiteral("itemSearchField")); }
    [[nodiscard]] int openSurfaces() const { return AppDialogService::current()->surfaces()->rowCount(); }
    [[nodiscard]] qsizetype lines() const { return m_sales->controller()->posCart().lines().size(); }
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
        setOnline(true);
        if (!QTest::qWaitFor([&] { return m_sales->isOnline(); }, TestTime::limit(10000)))
            return false;
        setOnline(false);
        return QTest::qWaitFor([&] { return openSurfaces() == 1; }, TestTime::limit(10000));
    }

    static inline const QString kBarcode = QStringLiteral("6221000000017");
    POSTransactionsScreenController *m_sales = nullptr;
    ulong m_stamp = 1'000'000'000;
};

TEST_F(SalesScreenKeys, AScanIntoTheSearchFieldAddsTheItemAndLeavesTheFieldAsItWas)
{
    type(QStringLiteral("zi"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchField()->property("text").toString() == QStringLiteral("zi"); }, TestTime::limit(10000)));

    scan(kBarcode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 1; }, TestTime::limit(10000)));
    EXPECT_EQ(searchField()->property("text").toString(), QStringLiteral("zi"));
    EXPECT_EQ(m_sales->itemList()->searchText(), QStringLiteral("zi"));
    EXPECT_EQ(focusedName(), "itemSearchField");
    for (const Filter &filter : m_sales->controller()->itemController().filters)
        EXPECT_NE(filter.value, kBarcode);
    const QString added = POSTexts::text(QStringLiteral("item_added_successfully"), {QStringLiteral("Zinc tablets")});
    EXPECT_EQ(toasts().filter(QRegularExpression(QStringLiteral("Zinc tablets|ZINC-50"))), QStringList{added})
        << toasts().join(u'|').toStdString();

    // Typing goes on where it stopped.
    type(QStringLiteral("n"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return searchField()->property("text").toString() == QStringLiteral("zin"); }, TestTime::limit(10000)));
}

TEST_F(SalesScreenKeys, TheClearSaleQuestionOfGoingOfflineHoldsTheKeyboard)
{
    scan(kBarcode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 1; }, TestTime::limit(10000)));

    ASSERT_TRUE(goOfflineAndWaitForTheQuestion());
    // The keyboard is in the question as it shows, on the answer that keeps the sale, marked by the focus ring.
    EXPECT_EQ(focusedName(), "cancelButton");
    EXPECT_TRUE(m_window->activeFocusItem()->property("visualFocus").toBool());
    // A page behind that takes the focus late loses it again. A scanned code still goes into the
    // sale, but the burst's Enter does not answer the question.
    searchField()->forceActiveFocus();
    EXPECT_EQ(focusedName(), "cancelButton");
    scan(kBarcode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pieces() == 2; }, TestTime::limit(10000)));
    EXPECT_EQ(openSurfaces(), 1);
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, TestTime::limit(10000)));
    EXPECT_EQ(pieces(), 2);

    ASSERT_TRUE(goOfflineAndWaitForTheQuestion());
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, TestTime::limit(10000)));
    EXPECT_EQ(pieces(), 2);

    ASSERT_TRUE(goOfflineAndWaitForTheQuestion());
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "confirmButton");
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0 && lines() == 0; }, TestTime::limit(10000)));
}

TEST_F(SalesScreenKeys, APagePushedOverTheSalesScreenTakesTheScannersKeys)
{
    const QSignalSpy codes(m_sales->findChild<KeyboardWedgeScanner *>(), &KeyboardWedgeScanner::codeRead);
    const int salesDepth = depth();
    AppRouter::instance().pushNamed(QStringLiteral("/pos/close_shift"));
    ASSERT_TRUE(settlesAt(salesDepth + 1));
    scan(kBarcode);
    EXPECT_EQ(codes.size(), 0);
    EXPECT_EQ(lines(), 0);

    AppRouter::instance().goBack();
    ASSERT_TRUE(settlesAt(salesDepth));
    scan(kBarcode);
    EXPECT_EQ(codes.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines() == 1; }, TestTime::limit(10000)));
    EXPECT_EQ(pieces(), 1);
}

} // namespace

TEST_F(SalesScreenKeys, ANewSaleEmptiesTheSearchFieldAsItListsEveryItemAgain)
{
    type(QStringLiteral("zinc"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sales->itemList()->searchText() == QStringLiteral("zinc"); }, TestTime::limit(10000)));
    m_sales->newSaleNow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return searchField()->property("text").toString().isEmpty(); }, TestTime::limit(10000)))
        << searchField()->property("text").toString().toStdString();
    EXPECT_TRUE(m_sales->itemList()->searchText().isEmpty());
}
