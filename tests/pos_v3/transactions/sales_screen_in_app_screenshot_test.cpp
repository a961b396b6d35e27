#include "draft_invoice_desk.h"
#include "pos_v3/transactions/pos_transactions_screen_controller.h"

#include "app_router.h"
#include "configuration/detached_task.h"
#include "controls/app_surface_model.h"
#include "pos_routes.h"
#include "pos_shared/keyboard_wedge_scanner.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/models/cart_lines_extensions.h"
#include "string_extensions.h"
#include "support/await.h"
#include "support/held_animations.h"
#include "support/pos_session_fixture.h"
#include "support/root_session.h"
#include "support/scene_window.h"
#include "support/test_time.h"
#include "support/till_shape.h"

#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>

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
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *grid = visibleItem(QStringLiteral("itemGrid"));
        return grid && cardsOf(grid).size() == 3;
    }, TestTime::limit(10000)));
    capture(QStringLiteral("sales_item_list_%1").arg(GetParam().size.width()));
    QQuickItem *grid = visibleItem(QStringLiteral("itemGrid"));
    ASSERT_NE(grid, nullptr);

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
        if (holdsTheSlide())
            m_slide.emplace();
        home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return (m_sales = screenOf(QStringLiteral("Sales"))) != nullptr; }, TestTime::limit(10000)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == "itemSearchField"; }, TestTime::limit(10000))) << focusedName();
    }

    void TearDown() override
    {
        m_slide.reset();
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

    // Whether the sales page stays where its slide in over the home page starts, until the test lets it go on.
    [[nodiscard]] virtual bool holdsTheSlide() const { return false; }

    static inline const QString kBarcode = QStringLiteral("6221000000017");
    POSTransactionsScreenController *m_sales = nullptr;
    std::optional<HeldAnimations> m_slide;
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
    const QString added = StringExtensions::withValue(POSTexts::text(QStringLiteral("item_added_successfully")), QStringLiteral("Zinc tablets"));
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
    // A page behind that takes the focus late loses it again. A scanned code waits for the
    // question, the cashier told so, and the burst's Enter does not answer it.
    searchField()->forceActiveFocus();
    EXPECT_EQ(focusedName(), "cancelButton");
    scan(kBarcode);
    const QString waits = POSTexts::text(QStringLiteral("scan_waits_for_dialog"), {kBarcode});
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts().contains(waits); }, TestTime::limit(10000))) << toasts().join(u'|').toStdString();
    EXPECT_EQ(openSurfaces(), 1);
    EXPECT_EQ(pieces(), 1);
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, TestTime::limit(10000)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pieces() == 2; }, TestTime::limit(10000)));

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

// The going-offline question stands only while it applies: back online it goes and the sale stays,
// the next spell asks once again rather than once more, and a sign-out takes it along instead of
// leaving it over the sign-in page.
TEST_F(SalesScreenKeys, TheGoingOfflineQuestionIsWithdrawnOnceMoot)
{
    scan(kBarcode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 1; }, TestTime::limit(10000)));
    ASSERT_TRUE(goOfflineAndWaitForTheQuestion());

    setOnline(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, TestTime::limit(10000)));
    EXPECT_EQ(lines(), 1);

    ASSERT_TRUE(goOfflineAndWaitForTheQuestion());
    FakeService::Fault rejected;
    rejected.status = 401;
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/identity/user/features"), rejected);
    alive<HomeScreenController>().front()->startReload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_state->appModel()->isLoggedIn(); }, TestTime::limit(10000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive<LoginScreenController>().size() == 1; }, TestTime::limit(10000)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, TestTime::limit(10000))) << openSurfaces() << " dialogs over the sign-in page";
    capture(QStringLiteral("sales_signed_out_offline"));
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

// A sale the service refused is no sale: the screen goes back to checkout and says why beside the
// buttons, in a banner rather than a dialog that would take a scan, until the cashier acts.
TEST_F(SalesScreenKeys, ARefusedSaleIsSaidBesideTheButtonsUntilTheCashierActs)
{
    const QString draftPath = QStringLiteral("/api/pos/create-update-validate-draft-invoice");
    const auto notice = [&] {
        const QQuickItem *shown = visibleItem(QStringLiteral("sendNotice"));
        return shown && shown->isVisible() ? shown->property("text").toString() : QString();
    };
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        SCOPED_TRACE(language.toStdString());
        AppLocalizations::instance().setCurrentLanguage(language);
        scan(kBarcode);
        ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 1 && !m_sales->isValidating(); }, TestTime::limit(10000)));
        m_sales->startCheckout();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sales->amountFields() != nullptr; }, TestTime::limit(5000)));
        m_sales->amountFields()->setPaidText(asFixed(m_sales->controller()->posCart().grandTotal()));
        service.onJson("POST", draftPath, QJsonObject{{"data", QJsonValue()}, {"errorMessage", "Stock closed"}}, 400);
        startDetached(m_sales->controller()->createTransaction(), makeLogger(QStringLiteral("test")));
        const QString refused = POSTexts::text(QStringLiteral("sale_refused"), {StringExtensions::isolated(QStringLiteral("Stock closed"))});
        ASSERT_TRUE(QTest::qWaitFor([&] { return notice() == refused && !m_sales->isBusy(); }, TestTime::limit(10000))) << notice().toStdString();
        EXPECT_EQ(m_sales->stateKind(), POSTransactionsScreenController::StateKind::CheckoutState);
        EXPECT_EQ(openSurfaces(), 0) << "said on the screen, not in a dialog";
        capture(QStringLiteral("sales_refused_sale"));

        // Giving it up leaves nothing to say.
        m_sales->newSaleNow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 0; }, TestTime::limit(10000)));
        EXPECT_TRUE(notice().isEmpty());
        DraftInvoiceDesk::install(service);
    }
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
}

TEST_F(SalesScreenKeys, ANewSaleEmptiesTheSearchFieldAsItListsEveryItemAgain)
{
    type(QStringLiteral("zinc"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sales->itemList()->searchText() == QStringLiteral("zinc"); }, TestTime::limit(10000)));
    m_sales->newSaleNow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return searchField()->property("text").toString().isEmpty(); }, TestTime::limit(10000)))
        << searchField()->property("text").toString().toStdString();
    EXPECT_TRUE(m_sales->itemList()->searchText().isEmpty());
}

namespace {

using StateKind = POSTransactionsScreenController::StateKind;

// The sales screen worked from the keyboard alone: where the focus goes, and what Escape, Tab and
// the shortcuts do.
class SalesScreenKeyboard : public SalesScreenKeys
{
protected:
    void chord(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(m_window, key, modifiers); }

    [[nodiscard]] static QString nameOf(const QQuickItem &item)
    {
        return item.objectName().isEmpty() ? QString::fromLatin1(item.metaObject()->className()) : item.objectName();
    }
    // The names of the controls that Tab reaches, once round from the focused one; `reached` sees
    // each as the keyboard lands on it. A key may run a timer that fills the item grid anew, so a
    // card reached earlier may be gone by the next.
    QStringList tabStops(const std::function<void(const QQuickItem &)> &reached = {})
    {
        QStringList stops;
        QList<QPointer<QQuickItem>> ring;
        for (int presses = 0; presses < 80; ++presses) {
            press(Qt::Key_Tab);
            QQuickItem *item = m_window->activeFocusItem();
            if (!item || ring.contains(item))
                break;
            ring << item;
            stops << nameOf(*item);
            if (reached)
                reached(*item);
        }
        return stops;
    }

    bool tabTo(const std::string &name)
    {
        for (int presses = 0; presses < 80 && focusedName() != name; ++presses)
            press(Qt::Key_Tab);
        return focusedName() == name;
    }

    // The hint a control shows for its shortcut.
    [[nodiscard]] static QString hintOf(const QQuickItem *control)
    {
        for (const QObject *child : control->children()) {
            if (child->inherits("QQuickToolTipAttached"))
                return child->property("text").toString();
        }
        return {};
    }

    [[nodiscard]] QString searchText() const { return searchField()->property("text").toString(); }
    bool questionHoldsTheKeyboard() const
    {
        return QTest::qWaitFor([&] { return openSurfaces() == 1 && insidePopup(m_window->activeFocusItem()); }, TestTime::limit(10000));
    }
    bool reaches(StateKind kind) const { return QTest::qWaitFor([&] { return m_sales->stateKind() == kind; }, TestTime::limit(10000)); }
    // Whether the focused control lies inside the visible item of that name.
    [[nodiscard]] bool focusInside(const QString &name) const
    {
        const QQuickItem *area = visibleItem(name);
        return area && area->isAncestorOf(m_window->activeFocusItem());
    }

    void storeTracked(const QString &code, const QString &barcode, bool batch)
    {
        POSItem item(code, code + QStringLiteral(" tablets"));
        item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
        item.priceListRate = 20;
        item.quantity = 100;
        item.barcodes = {barcode};
        item.isBatchRequired = batch;
        item.isSerialRequired = !batch;
        await(await(m_state->posSessionManager()->databaseController().getPOSItemRepository())->saveItems({item}));
    }
};

} // namespace

TEST_F(SalesScreenKeyboard, EscapeAsksBeforeDroppingTheSaleAndTheSafeAnswerKeepsIt)
{
    scan(kBarcode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 1; }, TestTime::limit(10000)));
    const int salesDepth = depth();

    press(Qt::Key_Escape);
    ASSERT_TRUE(questionHoldsTheKeyboard());
    EXPECT_EQ(focusedName(), "cancelButton");
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, TestTime::limit(10000)));
    EXPECT_EQ(depth(), salesDepth);
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(focusedName(), "itemSearchField");

    press(Qt::Key_Escape);
    ASSERT_TRUE(questionHoldsTheKeyboard());
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "confirmButton");
    press(Qt::Key_Return);
    ASSERT_TRUE(settlesAt(salesDepth - 1));
    EXPECT_TRUE(m_state->posSessionManager()->session()->currentTransaction()->cart()->lines().isEmpty());
}

TEST_F(SalesScreenKeyboard, EscapeInCheckoutGoesBackToTheSaleAndLeavesAnEmptySaleAtOnce)
{
    scan(kBarcode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 1; }, TestTime::limit(10000)));
    const int salesDepth = depth();
    chord(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(reaches(StateKind::CheckoutState));

    press(Qt::Key_Escape);
    ASSERT_TRUE(reaches(StateKind::LoadedState));
    EXPECT_EQ(openSurfaces(), 0);
    EXPECT_EQ(depth(), salesDepth);
    EXPECT_EQ(m_sales->detailsContent(), POSTransactionsScreenController::DetailsContent::ItemList);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleItem(QStringLiteral("checkoutButton")) && searchField(); }, TestTime::limit(10000)));
    EXPECT_EQ(visibleItem(QStringLiteral("createButton")), nullptr);
    EXPECT_EQ(lines(), 1);

    // The line goes by Delete on its row; then nothing is lost by leaving.
    chord(Qt::Key_I, Qt::AltModifier);
    ASSERT_EQ(focusedName(), "cartRow");
    press(Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 0; }, TestTime::limit(10000)));
    press(Qt::Key_Escape);
    EXPECT_TRUE(settlesAt(salesDepth - 1));
    EXPECT_EQ(openSurfaces(), 0);
}

TEST_F(SalesScreenKeyboard, ShortcutsTypeNothingAndShowTheirKeysWhereTheirActionIs)
{
    scan(kBarcode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 1; }, TestTime::limit(10000)));
    type(QStringLiteral("zi"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchText() == QStringLiteral("zi"); }, TestTime::limit(10000)));

    chord(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(focusedName(), "cartRow");
    chord(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(focusedName(), "itemSearchField");
    EXPECT_EQ(searchText(), QStringLiteral("zi"));

    // A quick Alt+I: Alt comes up before the I.
    QTest::keyPress(m_window, Qt::Key_I, Qt::AltModifier);
    QTest::keyRelease(m_window, Qt::Key_Alt, Qt::NoModifier);
    QTest::keyRelease(m_window, Qt::Key_I, Qt::NoModifier);
    EXPECT_EQ(focusedName(), "cartRow");
    EXPECT_EQ(searchText(), QStringLiteral("zi"));

    // Delete in the search field edits the text and leaves the cart alone.
    chord(Qt::Key_I, Qt::ControlModifier);
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    EXPECT_EQ(searchText(), QStringLiteral("i"));
    EXPECT_EQ(lines(), 1);

    const std::pair<const char *, const char *> hints[] = {{"checkoutButton", "Alt+C"}, {"newButton", "Alt+N"},
                                                           {"validateButton", "Alt+V"}, {"customerCard", "Alt+S"}};
    for (const auto &[control, keys] : hints) {
        QQuickItem *item = visibleItem(QString::fromLatin1(control));
        ASSERT_NE(item, nullptr) << control;
        EXPECT_EQ(hintOf(item), QString::fromLatin1(keys)) << control;
    }
}

TEST_F(SalesScreenKeyboard, TabReachesTheItemCardsAndTheCartRowsWhichEnterOpens)
{
    // Scanned as the list takes a code, not by keys, which would leave the search's typing pause to
    // fill the grid anew in the middle of the round.
    ASSERT_TRUE(await(m_sales->itemList()->scan(kBarcode)));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem *grid = visibleItem(QStringLiteral("itemGrid"));
        return lines() == 1 && grid && grid->property("count").toInt() > 0;
    }, TestTime::limit(10000)));
    const QStringList stops = tabStops();
    for (const char *control : {"itemSearchField", "customerCard", "cartRow", "checkoutButton", "newButton"})
        EXPECT_TRUE(stops.contains(QString::fromLatin1(control))) << control << " not in " << stops.join(u' ').toStdString();
    // Nothing of the home page under the sales page.
    EXPECT_FALSE(stops.contains(QStringLiteral("featureButton"))) << stops.join(u' ').toStdString();
    // The grid, or its current card once the cards are laid out.
    EXPECT_TRUE(stops.contains(QStringLiteral("itemGrid")) || stops.contains(QStringLiteral("itemCard"))) << stops.join(u' ').toStdString();

    // The keyboard's row is ringed while the keyboard is on the lines, and only then.
    ASSERT_TRUE(tabTo("cartRow"));
    const QPointer<QQuickItem> ring = SceneWindow::findIn(visibleItem(QStringLiteral("cartList")), QStringLiteral("cartFocusRing"));
    ASSERT_NE(ring, nullptr);
    capture(QStringLiteral("sales_keyboard_cart_row"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sales->lineEditor() != nullptr && focusInside(QStringLiteral("lineEditor")); }, TestTime::limit(10000)));
    EXPECT_TRUE(!ring || !ring->isVisible());
    press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sales->lineEditor() == nullptr && focusedName() == "itemSearchField"; }, TestTime::limit(10000))) << focusedName();
    EXPECT_EQ(lines(), 1);
}

// The counts per unit open with the keyboard in the first count: digits typed at once land there,
// Tab goes on to the next count, and Enter saves them.
TEST_F(SalesScreenKeyboard, TheCountsPerUnitOpenWithTheKeyboardInTheFirstCount)
{
    scan(kBarcode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 1; }, TestTime::limit(10000)));
    m_sales->controller()->posCart().lines().constFirst()->uoms = {{QStringLiteral("ZINC-50"), QStringLiteral("Strip"), 1},
                                                                    {QStringLiteral("ZINC-50"), QStringLiteral("Box"), 10}};
    // A tap lands where the button stands once the page has slid in.
    ASSERT_TRUE(WindowSettling::settle(*m_window));
    QQuickItem *units = visibleItem(QStringLiteral("unitButton"));
    ASSERT_NE(units, nullptr);
    click(units);
    ASSERT_TRUE(questionHoldsTheKeyboard());
    type(QStringLiteral("2"));
    EXPECT_EQ(focusedName(), "unitCount0");
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "unitCount1");
    type(QStringLiteral("3"));
    capture(QStringLiteral("sales_keyboard_unit_counts"));
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0 && pieces() == 23; }, TestTime::limit(10000))) << pieces();
}

// Ctrl+R downloads the master data again; the dialog that tells how it went closes on Enter.
TEST_F(SalesScreenKeyboard, EnterPressesTheOkOfTheReloadOnceDone)
{
    chord(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleItem(QStringLiteral("okButton")) != nullptr; }, TestTime::limit(20000)));
    EXPECT_EQ(focusedName(), "okButton");
    capture(QStringLiteral("sales_keyboard_reload_done"));
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, TestTime::limit(10000)));
}

namespace {

// The sales page caught in its slide in over the home page, as a cashier's first key finds it.
class SalesScreenSlidingIn : public SalesScreenKeyboard
{
protected:
    [[nodiscard]] bool holdsTheSlide() const override { return true; }
};

} // namespace

TEST_F(SalesScreenSlidingIn, TabGoesRoundTheSalesPageAloneWhileItSlidesIn)
{
    ASSERT_TRUE(m_navigator->property("busy").toBool());
    const QPointer<QQuickItem> sales = currentPage();
    QStringList outside;
    const QStringList reached = tabStops([&](const QQuickItem &item) {
        if (!sales || !sales->isAncestorOf(&item))
            outside << nameOf(item);
    });
    EXPECT_TRUE(reached.contains(QStringLiteral("itemSearchField")) && reached.contains(QStringLiteral("checkoutButton")))
        << reached.join(u' ').toStdString();
    EXPECT_TRUE(outside.isEmpty()) << outside.join(u' ').toStdString();
    EXPECT_TRUE(m_navigator->property("busy").toBool()) << "the slide ended before the keys were checked";

    m_slide.reset();
    EXPECT_TRUE(settlesAt(depth()));
}

// A batch warning over a new line: Enter and Escape each close only the warning.
TEST_F(SalesScreenKeyboard, TheBatchWarningOpensOnItsOkAndClosesAloneByEnterOrEscape)
{
    storeTracked(QStringLiteral("IRON"), QStringLiteral("6221000000093"), true);
    scan(QStringLiteral("6221000000093"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 1 && focusInside(QStringLiteral("lineEditor")); }, TestTime::limit(10000))) << focusedName();
    for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return}) {
        const QPointer<QQuickItem> quantity = m_window->activeFocusItem();
        ASSERT_NE(quantity, nullptr);
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        type(answer == Qt::Key_Escape ? QStringLiteral("2") : QStringLiteral("3"));
        press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == "warningOkButton"; }, TestTime::limit(10000))) << focusedName();
        capture(QStringLiteral("sales_keyboard_batch_warning"));
        press(answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return visibleItem(QStringLiteral("warningOkButton")) == nullptr; }, TestTime::limit(10000))) << answer;
        EXPECT_NE(m_sales->lineEditor(), nullptr) << answer;
        EXPECT_EQ(lines(), 1) << answer;
        EXPECT_TRUE(QTest::qWaitFor([&] { return quantity && m_window->activeFocusItem() == quantity; }, TestTime::limit(10000))) << focusedName();
    }
}

// A line that needs its serial number keeps the keyboard in its editor until it is done.
TEST_F(SalesScreenKeyboard, TheEditorOfANewSerialLineHoldsTheKeyboard)
{
    storeTracked(QStringLiteral("PHONE"), QStringLiteral("6221000000086"), false);
    scan(QStringLiteral("6221000000086"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() == 1 && focusInside(QStringLiteral("lineEditor")); }, TestTime::limit(10000))) << focusedName();
    EXPECT_EQ(focusedName(), "serialField");
    press(Qt::Key_Tab);
    EXPECT_TRUE(focusInside(QStringLiteral("lineEditor"))) << focusedName();
}
