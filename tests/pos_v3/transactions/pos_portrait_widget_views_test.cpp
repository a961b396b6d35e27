#include "pos_v3/transactions/pos_portrait_widget_state.h"

#include "portrait_till.h"
#include "support/focus_mark.h"
#include "support/scene_window.h"
#include "support/test_time.h"
#include "support/text_fit.h"
#include "support/till_shape.h"
#include "support/window_settling.h"

#include <QQuickItem>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QString kPortraitWidgetScene = QStringLiteral(R"qml(
    required property POSTransactionsScreenController screen
    required property POSPortraitWidgetState portrait
    POSPortraitWidget { anchors.fill: parent; screen: window.screen; state: window.portrait }
)qml");

// The portrait screen over a loaded till, in a window of the given size.
class PortraitScene : public PortraitTill
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void TearDown() override
    {
        scene.close();
        PortraitTill::TearDown();
    }

    void show(QSize size)
    {
        open();
        const QVariantMap properties{{QStringLiteral("screen"), QVariant::fromValue(screen.get())},
                                     {QStringLiteral("portrait"), QVariant::fromValue(portrait.get())}};
        ASSERT_NE(scene.show(kPortraitWidgetScene, size, properties), nullptr);
    }

    // Scrolls the page so that the named part starts at its top.
    void scrollTo(const QString &part) const
    {
        QQuickItem *body = scene.find(QStringLiteral("portraitBody"));
        QQuickItem *target = scene.find(part);
        const qreal y = target->mapToItem(body->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
        body->setProperty("contentY", std::min(y, body->property("contentHeight").toReal() - body->height()));
    }

    void scrollToEnd() const
    {
        QQuickItem *body = scene.find(QStringLiteral("portraitBody"));
        body->setProperty("contentY", body->property("contentHeight").toReal() - body->height());
    }

    // Every shown part of the named view lies within its own width, and the view within the window's.
    void expectInsideTheWindow(const QString &view) const
    {
        QQuickItem *root = scene.find(view);
        ASSERT_NE(root, nullptr) << view.toStdString();
        const QRectF bounds = root->mapRectToScene(QRectF(0, 0, root->width(), root->height()));
        EXPECT_GE(bounds.left(), 0);
        EXPECT_LE(bounds.right(), scene.window()->width());
        std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (!child->isVisible() || child->width() <= 0)
                    continue;
                const QRectF rect = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
                EXPECT_TRUE(rect.left() >= bounds.left() - 0.5 && rect.right() <= bounds.right() + 0.5)
                    << child->metaObject()->className() << " " << child->objectName().toStdString() << " spans " << rect.left() << ".."
                    << rect.right() << " in " << bounds.left() << ".." << bounds.right();
                visit(child);
            }
        };
        visit(root);
    }

    [[nodiscard]] QString focusedName() const
    {
        QQuickItem *item = scene.window()->activeFocusItem();
        // Fields report their inner editor; name them by the control that holds it.
        while (item && item->objectName().isEmpty())
            item = item->parentItem();
        return item ? item->objectName() : QString();
    }

    SceneWindow scene;
};

class PortraitScreenshot : public PortraitScene, public ::testing::WithParamInterface<std::tuple<const char *, QSize>>
{
protected:
    void SetUp() override
    {
        PortraitScene::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(std::get<0>(GetParam())));
    }
    void TearDown() override
    {
        PortraitScene::TearDown();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }
    [[nodiscard]] QString name(const QString &step) const
    {
        const QSize size = std::get<1>(GetParam());
        return QStringLiteral("portrait_%1_%2x%3").arg(step).arg(size.width()).arg(size.height());
    }
};

// As the screen's entry builds it: the widget makes its own state over the screen.
const QString kEntryScene = QStringLiteral(R"qml(
    required property POSTransactionsScreenController screen
    POSPortraitWidget { anchors.fill: parent; screen: window.screen }
)qml");

class PortraitViews : public PortraitScene
{
protected:
    void showAsEntry(QSize size)
    {
        open();
        portrait.reset();
        ASSERT_NE(scene.show(kEntryScene, size, {{QStringLiteral("screen"), QVariant::fromValue(screen.get())}}), nullptr);
    }
};

// Every shown item of that object name under the item.
QList<QQuickItem *> shownNamed(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            found << child;
        found << shownNamed(child, name);
    }
    return found;
}

// The layout the sales screen shows for the window's shape, over the fixture's screen.
const QString kShapeScene = QStringLiteral(R"qml(
    required property POSTransactionsScreenController screen
    required property size shape
    Loader { anchors.fill: parent; sourceComponent: window.shape.width > window.shape.height ? landscapeSale : portraitSale }
    Component { id: landscapeSale; POSLandscapeWidget { screen: window.screen } }
    Component { id: portraitSale; POSPortraitWidget { screen: window.screen } }
)qml");

// The sales screen's layout for each till's shape, in either language, on a till that lets the
// cashier edit a line's price.
class SalesLayoutsFit : public PortraitScene, public ::testing::WithParamInterface<TillShape>
{
protected:
    void SetUp() override
    {
        profile.allowItemRateEditOnSales = true;
        PortraitScene::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam().language));
    }
    void TearDown() override
    {
        PortraitScene::TearDown();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }
    [[nodiscard]] static QRectF sceneRect(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
    [[nodiscard]] QString shape() const { return QStringLiteral("%1x%2").arg(GetParam().size.width()).arg(GetParam().size.height()); }

    // Shows the layout and taps the first item card; answers the cart's row of the added line.
    QPointer<QQuickItem> addByTap()
    {
        open();
        // The layouts bring their own state, as the screen's entry builds them.
        portrait.reset();
        if (!scene.show(kShapeScene, GetParam().size, {{QStringLiteral("screen"), QVariant::fromValue(screen.get())}, {QStringLiteral("shape"), GetParam().size}}))
            return nullptr;
        QQuickItem *card = nullptr;
        if (!QTest::qWaitFor([&] { return (card = scene.find(QStringLiteral("itemCard"))) && card->width() > 0; }, TestTime::limit(10000)))
            return nullptr;
        scene.click(card);
        QQuickItem *row = nullptr;
        (void)QTest::qWaitFor([&] { return cart().lines().size() == 1 && (row = scene.find(QStringLiteral("cartRow"))); }, TestTime::limit(10000));
        return row;
    }
};

// The same, drawn on the display: the pictures show the buttons as a cashier sees them.
class TotalsScreenshot : public SalesLayoutsFit
{
};

} // namespace

// A tapped card's line shows at once in the cart, without scrolling: in portrait the cards keep to
// their share of the window and the cart follows them.
TEST_P(SalesLayoutsFit, ATappedItemsLineShowsInTheCart)
{
    const QPointer<QQuickItem> row = addByTap();
    ASSERT_NE(row, nullptr);
    scene.capture(QStringLiteral("sale_in_sight_") + shape());
    ASSERT_NE(row, nullptr);

    QRectF shown(QPointF(0, 0), scene.window()->size());
    if (const QQuickItem *body = scene.find(QStringLiteral("portraitBody")))
        shown &= sceneRect(body);
    EXPECT_TRUE(shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(sceneRect(row)))
        << "row at " << sceneRect(row).y() << ".." << sceneRect(row).bottom() << ", shown " << shown.y() << ".." << shown.bottom();
}

// A tapped line opens its editor with its buttons in sight, its price field wide enough for its
// figures, the figures of price and discount at the reading direction's start, and no word broken.
TEST_P(SalesLayoutsFit, TheLineEditorShowsItsFieldsAndButtonsWhole)
{
    ASSERT_NE(addByTap(), nullptr);
    // As a tap on the row's name does.
    screen->cartTable()->tap(0);
    const auto lineEditor = [&] {
        QQuickItem *landscape = scene.find(QStringLiteral("lineEditor"));
        return landscape ? landscape : scene.find(QStringLiteral("portraitLineEditor"));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return lineEditor() != nullptr; }, TestTime::limit(10000)));
    ASSERT_TRUE(WindowSettling::settle(*scene.window()));
    scene.capture(QStringLiteral("line_editor_") + shape());
    QQuickItem *editor = lineEditor();
    ASSERT_NE(editor, nullptr);

    const QRectF shown = sceneRect(editor) & QRectF(QPointF(0, 0), scene.window()->size());
    for (const char *name : {"saveEditor", "cancelEditor"}) {
        if (QQuickItem *button = scene.find(QString::fromLatin1(name)))
            EXPECT_TRUE(shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(sceneRect(button))) << name << " at " << sceneRect(button).y();
        else
            EXPECT_STREQ(name, "cancelEditor") << "only the portrait sheet has no cancel button";
    }
    const Qt::Alignment start = GetParam().language == std::string("ar") ? Qt::AlignRight : Qt::AlignLeft;
    for (const char *name : {"rateField", "discountAmountField", "discountPercentField"}) {
        QQuickItem *field = scene.find(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        const QRectF rect = sceneRect(field);
        EXPECT_TRUE(rect.left() >= shown.left() - 0.5 && rect.right() <= shown.right() + 0.5) << name;
        EXPECT_GE(field->width() - field->property("leftPadding").toReal() - field->property("rightPadding").toReal(),
                  field->property("contentWidth").toReal())
            << name;
        EXPECT_EQ(field->property("effectiveHorizontalAlignment").toInt(), int(start)) << name;
    }
    const QStringList broken = TextFit::brokenWords(editor);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QStringLiteral(" | ")).toStdString();
}

// A percentage reads the same in the cart's discount column and in the totals' discount row: the
// sign after the number, in Arabic as in English.
TEST_P(SalesLayoutsFit, PercentSignsStandAfterTheirNumbers)
{
    ASSERT_NE(addByTap(), nullptr);
    cart().lines().constFirst()->setEnteredDiscountValue(cart().lines().constFirst()->priceListRate / 10);
    cart().setDiscountPercent(20);
    if (scene.find(QStringLiteral("portraitBody")))
        scrollTo(QStringLiteral("cartArea"));
    scene.capture(QStringLiteral("percentages_") + shape());

    QStringList places = TextFit::percentPlaces(scene.window()->contentItem());
    places.sort();
    EXPECT_EQ(places, (QStringList{QStringLiteral("10.00 after"), QStringLiteral("20.00 after")}));
}

// A long name and a large price: every card shows its whole price, and the cart's row its whole
// name, unit price and line total within the row, breaking lines between words only.
TEST_P(SalesLayoutsFit, ALongNameAndALargePriceShowWhole)
{
    POSItem item = storeItem(QStringLiteral("PARACETAMOL"), 9000);
    item.title = QStringLiteral("Paracetamol");
    await(await(till->manager->databaseController().getPOSItemRepository())->saveItems({item}));
    open();
    portrait.reset();
    ASSERT_NE(scene.show(kShapeScene, GetParam().size, {{QStringLiteral("screen"), QVariant::fromValue(screen.get())}, {QStringLiteral("shape"), GetParam().size}}), nullptr);
    const auto prices = [&] { return shownNamed(scene.window()->contentItem(), QStringLiteral("itemPrice")); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return prices().size() >= 2; }, TestTime::limit(10000)));
    screen->scanCode(QStringLiteral("PARACETAMOL-BAR"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().size() == 1 && scene.find(QStringLiteral("cartRow")); }, TestTime::limit(10000)));
    scene.capture(QStringLiteral("long_name_and_price_") + shape());

    QQuickItem *row = scene.find(QStringLiteral("cartRow"));
    ASSERT_NE(row, nullptr);
    const QList<QQuickItem *> parts = prices() << row;
    for (QQuickItem *part : parts) {
        for (const QStringList &faults : {TextFit::truncated(part), TextFit::brokenWords(part), TextFit::spilled(part)})
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral(" | ")).toStdString();
    }
}

// Three lines and a sale discount: every row of the totals shows whole, its title apart from its
// amount, and in landscape the grand total stays in sight above the buttons however long the cart.
TEST_P(TotalsScreenshot, TheTotalsOfThreeLinesAndASaleDiscountShowWholeAndInSight)
{
    const QList<POSItem> costly{storeItem(QStringLiteral("SCANNER"), 4999.99), storeItem(QStringLiteral("PRINTER"), 3500),
                                storeItem(QStringLiteral("DRAWER"), 2950.5)};
    await(await(till->manager->databaseController().getPOSItemRepository())->saveItems(costly));
    open();
    portrait.reset();
    ASSERT_NE(scene.show(kShapeScene, GetParam().size, {{QStringLiteral("screen"), QVariant::fromValue(screen.get())}, {QStringLiteral("shape"), GetParam().size}}), nullptr);
    for (const POSItem &item : costly) {
        const qsizetype before = cart().lines().size();
        screen->scanCode(item.barcodes.constFirst());
        ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().size() == before + 1; }, TestTime::limit(10000)));
    }
    cart().setDiscountPercent(10);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem *totals = scene.find(QStringLiteral("pricingTable"));
        return totals && totals->height() > 0;
    }, TestTime::limit(10000)));
    const bool landscape = scene.find(QStringLiteral("portraitBody")) == nullptr;
    if (!landscape)
        scrollTo(QStringLiteral("pricingTable"));
    scene.capture(QStringLiteral("totals_") + shape());
    QQuickItem *totals = scene.find(QStringLiteral("pricingTable"));
    ASSERT_NE(totals, nullptr);

    for (const QStringList &faults : {TextFit::truncated(totals), TextFit::brokenWords(totals), TextFit::spilled(totals)})
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral(" | ")).toStdString();
    if (!landscape)
        return;
    EXPECT_TRUE(FocusMark::detail::inSight(totals)) << "the totals are cut by the scrolling cart";
    QQuickItem *buttons = scene.find(QStringLiteral("checkoutButton"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_LE(sceneRect(totals).bottom(), sceneRect(buttons).top());
}

// A sale of a very large amount: the remaining box still holds the whole amount.
TEST_P(SalesLayoutsFit, ALargeRemainingAmountStaysInsideItsBox)
{
    POSItem costly = storeItem(QStringLiteral("MRI-UNIT"), 999999999999999.0);
    await(await(till->manager->databaseController().getPOSItemRepository())->saveItems({costly}));
    open();
    portrait.reset();
    ASSERT_NE(scene.show(kShapeScene, GetParam().size, {{QStringLiteral("screen"), QVariant::fromValue(screen.get())}, {QStringLiteral("shape"), GetParam().size}}), nullptr);
    screen->scanCode(QStringLiteral("MRI-UNIT-BAR"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().size() == 1; }, TestTime::limit(10000)));
    if (QQuickItem *checkout = scene.find(QStringLiteral("checkoutButton")))
        scene.click(checkout);
    const auto remaining = [&] {
        const QQuickItem *box = scene.find(QStringLiteral("remainingField"));
        return box && box->width() > 0 ? box->property("field").value<QQuickItem *>() : nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return remaining() != nullptr; }, TestTime::limit(10000)));
    // The cashier takes 1 in cash: nearly all of it remains.
    QQuickItem *paid = scene.find(QStringLiteral("amountPaidField"))->property("field").value<QQuickItem *>();
    ASSERT_TRUE(Screenshots::holdKeyboard(*scene.window(), *paid));
    QTest::keySequence(scene.window(), QKeySequence::SelectAll);
    scene.type(QStringLiteral("1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return remaining() && remaining()->property("text").toString().startsWith(QStringLiteral("99999999999999")); },
                                TestTime::limit(10000)))
        << (remaining() ? remaining()->property("text").toString().toStdString() : "no remaining field");
    if (scene.find(QStringLiteral("portraitBody")))
        scrollTo(QStringLiteral("remainingField"));
    scene.capture(QStringLiteral("large_remaining_") + shape());
    const QQuickItem *field = remaining();
    ASSERT_NE(field, nullptr);
    EXPECT_LE(field->property("contentWidth").toReal(), field->width() - field->property("leftPadding").toReal() - field->property("rightPadding").toReal())
        << field->property("text").toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shapes, TotalsScreenshot,
                         ::testing::Values(TillShape{QSize(360, 640), "en"}, TillShape{QSize(360, 640), "ar"}, TillShape{QSize(1280, 800), "en"},
                                           TillShape{QSize(1280, 800), "ar"}, TillShape{QSize(1024, 768), "en"}, TillShape{QSize(1024, 768), "ar"}));

INSTANTIATE_TEST_SUITE_P(Shapes, SalesLayoutsFit,
                         ::testing::Values(TillShape{QSize(360, 640), "en"}, TillShape{QSize(360, 640), "ar"}, TillShape{QSize(800, 1280), "en"},
                                           TillShape{QSize(800, 1280), "ar"}, TillShape{QSize(1280, 800), "en"}, TillShape{QSize(1280, 800), "ar"},
                                           TillShape{QSize(1024, 768), "en"}, TillShape{QSize(1024, 768), "ar"}));

TEST_P(PortraitScreenshot, ASaleFromEmptyToSubmitted)
{
    show(std::get<1>(GetParam()));
    scene.capture(name(QStringLiteral("empty_sale")));

    add(QStringLiteral("PARA-500"));
    add(QStringLiteral("VIT-C"));
    add(QStringLiteral("ZINC"));
    scrollTo(QStringLiteral("cartArea"));
    scene.capture(name(QStringLiteral("sale_with_lines")));

    portrait->amountFields()->setPaidText(QString::number(cart().grandTotal(), 'f', 2));
    scrollToEnd();
    scene.capture(name(QStringLiteral("checkout")));

    controller().cartController().setSelectedLine(cart().lines().at(1));
    auto editing = portrait->openSelectedLine(true);
    scene.capture(name(QStringLiteral("line_editor")));
    expectInsideTheWindow(QStringLiteral("portraitLineEditor"));
    dialogs.closeTopmost();
    await(std::move(editing));

    goOffline();
    screen->createSale();
    ASSERT_TRUE(QTest::qWaitFor([&] { return portrait->buttonRow() == POSPortraitWidgetState::ButtonRow::Submitted; }, TestTime::limit(20000)));
    scrollToEnd();
    scene.capture(name(QStringLiteral("submitted")));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, PortraitScreenshot,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::Values(QSize(360, 640), QSize(800, 1280))));

TEST_F(PortraitViews, FocusStartsInTheSearchAndTabReachesTheSaleAndItsButtons)
{
    show(QSize(480, 900));
    add(QStringLiteral("PARA-500"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QStringLiteral("itemSearchField"); }, TestTime::limit(5000))) << focusedName().toStdString();

    // Round the whole chain back to the search field.
    QStringList reached;
    for (int presses = 0; presses < 40 && (reached.isEmpty() || reached.last() != QStringLiteral("itemSearchField")); ++presses) {
        QTest::keyClick(scene.window(), Qt::Key_Tab);
        reached << focusedName();
    }
    for (const QString &name : {QStringLiteral("customerCard"), QStringLiteral("addDiscount"), QStringLiteral("paymentMethod_0"),
                                QStringLiteral("amountPaidField"), QStringLiteral("notesField"), QStringLiteral("createButton"),
                                QStringLiteral("validateButton"), QStringLiteral("newButton"), QStringLiteral("syncButton")})
        EXPECT_TRUE(reached.contains(name)) << name.toStdString() << " not in " << reached.join(", ").toStdString();
    // The grid is entered from the search with Down, as on the landscape screen.
    QTest::keyClick(scene.window(), Qt::Key_Down);
    // The grid, or its current card once the cards are laid out.
    EXPECT_TRUE(focusedName() == QStringLiteral("itemGrid") || focusedName() == QStringLiteral("itemCard")) << focusedName().toStdString();
}

TEST_F(PortraitViews, EnterPressesTheFocusedButtonAndEscapeClosesTheLineEditor)
{
    showAsEntry(QSize(480, 900));
    add(QStringLiteral("PARA-500"));
    QQuickItem *validate = scene.find(QStringLiteral("validateButton"));
    ASSERT_NE(validate, nullptr);
    validate->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().isValidated(); }, TestTime::limit(5000)));

    const QPointer<QQuickItem> create = scene.find(QStringLiteral("createButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return create && create->property("active").toBool(); }, TestTime::limit(5000)));

    // A tapped line opens in the editor's sheet; Escape leaves it.
    screen->cartTable()->tap(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 1; }, TestTime::limit(5000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() != QStringLiteral("validateButton"); }, TestTime::limit(5000)));
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, TestTime::limit(5000)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller().cartController().selectedLine() == nullptr; }, TestTime::limit(5000)));
}
