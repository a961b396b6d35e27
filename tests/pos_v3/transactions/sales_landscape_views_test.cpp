/*
 * Draws the landscape sales screen in a real window over the fixture's controllers and checks it
 * through clicks, key presses and screenshots. SetUp picks the language and loads the screen, a
 * test then calls show(), and later steps find items by object name and poll, since the scene
 * updates asynchronously. Changes are made either through the controllers or through the window,
 * and the checks read both sides. The window holds a plain pointer to the screen controller, so
 * the controller must be in place before show() and outlive the scene. Suites differ mainly in the
 * languages they run in.
 */
#include "sales_screen_fixture.h"

#include "controls/app_dialog_service.h"
#include "controls/app_keyboard_navigation.h"
#include "support/scene_window.h"
#include "support/test_time.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <QMetaEnum>

namespace {

using Screen = POSTransactionsScreenController;

// The property is required, so the scene cannot be created without a value for it. Its name has to
// match the key that show() passes.
const QString kLandscapeScene = QStringLiteral(R"qml(
    required property POSTransactionsScreenController sales
    POSLandscapeWidget {
        anchors.fill: parent
        screen: window.sales
    }
)qml");

// The landscape sales screen over the real controllers, with every point-of-sale screen granted.
class SalesLandscapeViews : public SalesScreenFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    // Runs once for each suite, before its first test, so the translations are there when SetUp
    // switches the language.
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }

    void SetUp() override
    {
        SalesScreenFixture::SetUp();
        // The test parameter is a language code. It is applied before load(), so the screen starts
        // out in that language.
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        QList<FeatureOutputModel> features;
        for (const char *code : {"Vendora_Sales", "Vendora_Return_Invoice", "Vendora_Returns", "Vendora_Payment_Entry"})
            features << FeatureOutputModel{QString::fromLatin1(code), QString::fromLatin1(code), std::nullopt};
        // The granted features are in the model before load() runs, so the screen is loaded with
        // them.
        await(model.updateFeatures(features));
        load();
    }

    void TearDown() override
    {
        // The scene goes before the base class tears down, because its bindings still point at the
        // screen controller. The language is put back because the localization object is shared by
        // the whole process and would carry "ar" into later tests.
        dialogs.surfaces()->closeDialogs();
        scene.close();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        SalesScreenFixture::TearDown();
    }

    QQuickWindow *show(QSize size = QSize(1280, 800))
    {
        // Passes the controller held at this moment. A test that wants another screen has to
        // replace it before calling show().
        return scene.show(kLandscapeScene, size, {{QStringLiteral("sales"), QVariant::fromValue(screen.get())}});
    }

    void sellThreeItems()
    {
        add(QStringLiteral("PARA-500"));
        add(QStringLiteral("VIT-C"));
        add(QStringLiteral("ZINC"));
    }

    // Null while nothing in the window has the focus, so callers wait or check before they use the
    // result.
    [[nodiscard]] QQuickItem *focused() const { return scene.window()->activeFocusItem(); }
    // Whether the focused item is, or lies inside, the item of that name.
    [[nodiscard]] bool focusWithin(const QString &name) const
    {
        // Climbs from the focused item to the root. A composite field may give the focus to an
        // inner item without that name, so comparing only the focused item would miss it. With no
        // focus the loop does not run and the answer is false.
        for (QQuickItem *item = focused(); item; item = item->parentItem()) {
            if (item->objectName() == name)
                return true;
        }
        return false;
    }

    // Declared before the scene and therefore destroyed after it.
    AppDialogService dialogs{nullptr};
    SceneWindow scene;
};

// Adds nothing to its base. A suite name of its own lets the screenshots run in both languages
// while the behaviour tests run in English only.
class SalesLandscapeViewsScreenshot : public SalesLandscapeViews
{
};

TEST_P(SalesLandscapeViewsScreenshot, FromAnEmptySaleToTheReprint)
{
    ASSERT_NE(show(), nullptr);
    screen->itemList()->paging()->refresh();
    // Taken before the wait for rows. The details of row 0 can be opened only after that wait.
    scene.capture(QStringLiteral("sales_landscape_empty"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->itemList()->paging()->rowCount() > 0; }, TestTime::limit(3000)));
    screen->itemList()->detailsFor(0);
    scene.capture(QStringLiteral("sales_landscape_item_details"));
    screen->closeItemDetails();

    sellThreeItems();
    scene.capture(QStringLiteral("sales_landscape_cart"));

    controller().cartController().setSelectedLine(cart().lines().first());
    scene.capture(QStringLiteral("sales_landscape_line_editor"));
    // The line is closed again because checkout is held back while one is open in the editor.
    controller().cartController().setSelectedLine(nullptr);

    await(controller().validate());
    screen->startCheckout();
    payInCash();
    scene.capture(QStringLiteral("sales_landscape_checkout"));

    screen->createSale();
    // Waits for the state and for the end of the work together, as either alone could hold too
    // early for the picture. On a timeout the last function supplies the state's name, the busy
    // flag and the scene's log.
    ASSERT_TRUE(TestTime::waitUntil([&] { return screen->stateKind() == Screen::StateKind::SubmittedState && !screen->isBusy(); }, 10000, [&] {
        return QString::fromLatin1(QMetaEnum::fromType<Screen::StateKind>().valueToKey(int(screen->stateKind())))
            + (screen->isBusy() ? QStringLiteral(" (busy); log: ") : QStringLiteral("; log: ")) + scene.log().lines().join(QStringLiteral(" | "));
    }));
    scene.capture(QStringLiteral("sales_landscape_submitted"));

    online.set(false);
    // The screen learns of the lost connection after the switch, so the picture waits for its own
    // flag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isOnline(); }, TestTime::limit(5000)));
    scene.capture(QStringLiteral("sales_landscape_offline"));
}

// Once recorded, the locked payment panel shows what the sale was paid with, not the first method at 0.
TEST_P(SalesLandscapeViewsScreenshot, ASaleRecordedShowsThePaymentsItWasRecordedWith)
{
    ASSERT_NE(show(), nullptr);
    add(QStringLiteral("PARA-500"));
    await(controller().validate());
    screen->startCheckout();
    // Index 1 and not the first method, so a panel that fell back to its default would be noticed.
    screen->paymentMethods()->select(1);
    const QString total = asFixed(cart().grandTotal());
    screen->amountFields()->setPaidText(total);
    screen->createSale();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->stateKind() == Screen::StateKind::SubmittedState && !screen->isBusy(); },
                                TestTime::limit(10000)));
    // Looks the field up again on each poll, since the panel may be rebuilt when the sale is
    // recorded. A missing field gives a text that cannot equal the total and that explains itself
    // in the failure message.
    const auto paid = [&] {
        const QQuickItem *field = scene.find(QStringLiteral("amountPaidField"));
        return field ? field->property("text").toString() : QStringLiteral("no paid field");
    };
    EXPECT_EQ(screen->paymentMethods()->selectedIndex(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return paid() == total; }, TestTime::limit(5000))) << paid().toStdString();
    const QModelIndex card = screen->paymentMethods()->index(1);
    // Both sides use the model's own formatting, so the check is about the amount and holds in
    // either language.
    EXPECT_EQ(card.data(POSPaymentMethodsModel::AmountTextRole).toString(), screen->paymentMethods()->amountText(cart().grandTotal()));
    scene.capture(QStringLiteral("sales_landscape_recorded_by_card"));
}

// A line added by search on the returns screen has no return maximum: the editor's buttons step
// it freely instead of holding it at 0.
TEST_P(SalesLandscapeViews, OnTheReturnsScreenPlusAndMinusStepALineWithoutAMaximum)
{
    // Replaces the screen that SetUp loaded, which is why load() is called a second time, and
    // before show() takes its pointer.
    screen = make(QStringLiteral("Returns"));
    load();
    add(QStringLiteral("ZINC"));
    ASSERT_NE(show(), nullptr);
    // The editor's buttons are where they are drawn once a frame shows it.
    QSignalSpy frames(scene.window(), &QQuickWindow::frameSwapped);
    controller().cartController().setSelectedLine(cart().lines().first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find(QStringLiteral("quantityPlus")) != nullptr && !frames.isEmpty(); }, TestTime::limit(3000)));
    // A QPointer turns null when its item is destroyed. Checking it after each click shows that
    // the step kept the same field and did not rebuild the editor. The quantity goes from 1 to 2.0
    // and back to 1.0.
    const QPointer<QQuickItem> field = scene.find(QStringLiteral("quantityField"));
    ASSERT_NE(field, nullptr);
    scene.click(scene.find(QStringLiteral("quantityPlus")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("2.0"));
    scene.click(scene.find(QStringLiteral("quantityMinus")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("1.0"));
}

TEST_P(SalesLandscapeViews, TheKeyboardAloneSellsAnItem)
{
    QQuickWindow *window = show();
    ASSERT_NE(window, nullptr);
    screen->itemList()->paging()->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() != nullptr; }, TestTime::limit(5000)));
    EXPECT_EQ(focused()->objectName(), QStringLiteral("itemSearchField"));

    scene.type(QStringLiteral("ZINC"));
    // Exactly one row must be left before the arrow key is pressed, otherwise Down and Enter could
    // pick another item.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->itemList()->paging()->rowCount() == 1; }, TestTime::limit(3000)))
        << screen->itemList()->paging()->rowCount();
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasLines(); }, TestTime::limit(3000)));

    // Tab reaches the checkout button; Enter presses it.
    QStringList reached;
    // Stops at the button or after 40 presses, so a broken tab chain fails instead of looping for
    // ever. The names passed on the way are printed with the failure.
    for (int i = 0; i < 40 && !(focused() && focused()->objectName() == QStringLiteral("checkoutButton")); ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        if (focused())
            reached << focused()->objectName();
    }
    ASSERT_TRUE(focused() && focused()->objectName() == QStringLiteral("checkoutButton")) << reached.join(QLatin1Char(',')).toStdString();
    // The cashier sees where the focus is.
    AppKeyboardNavigation marks;
    marks.setWindow(window);
    EXPECT_TRUE(marks.focusVisible());
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(screen->stateKind(), Screen::StateKind::CheckoutState);
    // Checkout hands the focus to the amount.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusWithin(QStringLiteral("amountPaidField")); }, TestTime::limit(2000)));
}

TEST_P(SalesLandscapeViews, EnterOnAPaymentMethodChoosesItAndKeepsTheFocus)
{
    QQuickWindow *window = show();
    ASSERT_NE(window, nullptr);
    add(QStringLiteral("PARA-500"));
    screen->startCheckout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusWithin(QStringLiteral("amountPaidField")); }, TestTime::limit(10000)));
    QQuickItem *card = nullptr;
    // The assignment inside the condition keeps the item that ended the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (card = scene.find(QStringLiteral("paymentMethod_1"))) != nullptr; }, TestTime::limit(10000)));
    // The Tab reason makes the focus arrive as it would from the keyboard, without depending on
    // how many stops lie before the card.
    card->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(sale().stateAs<POSMasterDataLoadedState>()->values().selectedPaymentMethod(), 1);
    ASSERT_NE(focused(), nullptr);
    // This method keeps the focus on its card after Enter, whereas Cash, at index 0, sends it to
    // the amount, as the next test shows.
    EXPECT_EQ(focused()->objectName(), QStringLiteral("paymentMethod_1"));
    // Tab goes on to the amount of the chosen method.
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_TRUE(focusWithin(QStringLiteral("amountPaidField")));
}

// Choosing Cash from the keyboard after typing its amount keeps what was typed and puts the
// keyboard back in the amount, from where Tab goes on to the payment button, not to the customer.
TEST_P(SalesLandscapeViews, ChoosingCashKeepsTheTypedAmountAndTheTabOrder)
{
    QQuickWindow *window = show();
    ASSERT_NE(window, nullptr);
    add(QStringLiteral("PARA-500"));
    screen->startCheckout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusWithin(QStringLiteral("amountPaidField")); }, TestTime::limit(10000)));
    scene.type(QStringLiteral("5"));
    // Walks backwards from the amount to the Cash card, at most ten steps, with the typed 5 not
    // yet confirmed by anything but leaving the field.
    for (int i = 0; i < 10 && !focusWithin(QStringLiteral("paymentMethod_0")); ++i)
        QTest::keyClick(window, Qt::Key_Backtab);
    ASSERT_TRUE(focusWithin(QStringLiteral("paymentMethod_0")));
    QTest::keyClick(window, Qt::Key_Return);

    const auto loaded = sale().stateAs<POSMasterDataLoadedState>();
    EXPECT_EQ(loaded->values().selectedPaymentMethod(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusWithin(QStringLiteral("amountPaidField")); }, TestTime::limit(5000)));
    // The typed 5 comes back as 5.00 in the field, and the payment line behind it holds the same
    // value, so display and state are checked separately.
    EXPECT_EQ(scene.find(QStringLiteral("amountPaidField"))->property("text").toString(), QStringLiteral("5.00"));
    EXPECT_DOUBLE_EQ(loaded->paymentLines()->lines().at(0).amount, 5);
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("createButton"));
}

TEST_P(SalesLandscapeViews, EscapeClosesTheLineEditor)
{
    QQuickWindow *window = show();
    ASSERT_NE(window, nullptr);
    add(QStringLiteral("PARA-500"));
    controller().cartController().setSelectedLine(cart().lines().first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find(QStringLiteral("closeEditor")) != nullptr; }, TestTime::limit(5000)));
    // A key press goes to the focused item, so Escape is sent only once something has the focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() != nullptr; }, TestTime::limit(5000)));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->detailsContent() == Screen::DetailsContent::ItemList; }, TestTime::limit(2000)));
    // Escape closes the editor but leaves the line in the cart.
    EXPECT_EQ(cart().lines().size(), 1);
    // The keyboard goes back to the item search, ready for the next item.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == QStringLiteral("itemSearchField"); }, TestTime::limit(10000)));
}

TEST_P(SalesLandscapeViews, ACardsInfoButtonShowsTheItemUntilItIsAddedOrClosed)
{
    QQuickWindow *window = show();
    ASSERT_NE(window, nullptr);
    screen->itemList()->paging()->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find(QStringLiteral("itemInfo")) != nullptr; }, TestTime::limit(3000)));
    scene.click(scene.find(QStringLiteral("itemInfo")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find(QStringLiteral("addToCart")) != nullptr; }, TestTime::limit(2000)));
    ASSERT_NE(screen->itemDetails(), nullptr);
    // Copied before the click, because adding the item closes the details it is read from.
    const QString shown = screen->itemDetails()->item().id.value_or(QString());
    scene.click(scene.find(QStringLiteral("addToCart")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasLines(); }, TestTime::limit(3000)));
    EXPECT_EQ(cart().lines().first()->id, shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->detailsContent() == Screen::DetailsContent::ItemList; }, TestTime::limit(2000)));
    EXPECT_FALSE(controller().itemController().selectedItem());

    // Escape closes the details without adding.
    scene.click(scene.find(QStringLiteral("itemInfo")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find(QStringLiteral("addToCart")) != nullptr; }, TestTime::limit(2000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() != nullptr; }, TestTime::limit(5000)));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->detailsContent() == Screen::DetailsContent::ItemList; }, TestTime::limit(2000)));
    EXPECT_EQ(cart().lines().size(), 1);
    EXPECT_EQ(screen->itemDetails(), nullptr);
}

// Checkout waits while a line is open in the editor, and says so under its button until the line closes.
TEST_P(SalesLandscapeViews, CheckoutSaysWhyItWaitsForAnOpenLine)
{
    ASSERT_NE(show(), nullptr);
    add(QStringLiteral("PARA-500"));
    EXPECT_EQ(scene.find(QStringLiteral("checkoutHint")), nullptr);
    controller().cartController().setSelectedLine(cart().lines().first());
    QQuickItem *hint = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (hint = scene.find(QStringLiteral("checkoutHint"))) != nullptr; }, TestTime::limit(10000)));
    EXPECT_FALSE(screen->checkoutEnabled());
    // The literal English text is safe to compare because this suite is instantiated for "en"
    // only.
    EXPECT_EQ(hint->property("text").toString(), QStringLiteral("Finish editing the open line to check out"));
    controller().cartController().setSelectedLine(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.find(QStringLiteral("checkoutHint")) == nullptr; }, TestTime::limit(10000)));
    EXPECT_TRUE(screen->checkoutEnabled());
}

// The customer row keeps its card, details button and add button apart, in every state of the sale.
TEST_P(SalesLandscapeViews, TheCustomerButtonsStayBesideTheCard)
{
    ASSERT_NE(show(), nullptr);
    // A missing or hidden item gives an empty rectangle. The emptiness checks below are needed
    // because empty rectangles never intersect and would otherwise pass as being apart. Items that
    // only touch, such as one ending at x 100 and the next starting there, do count as apart.
    const auto rect = [&](const char *name) {
        QQuickItem *item = scene.find(QString::fromLatin1(name));
        return item && item->isVisible() ? QRectF(item->mapToScene(QPointF(0, 0)), item->size()) : QRectF();
    };
    const auto apart = [&] {
        const QRectF card = rect("customerCard"), details = rect("customerDetails"), add = rect("addCustomer");
        return !card.isEmpty() && !details.isEmpty() && !add.isEmpty() && !card.intersects(details) && !details.intersects(add)
            && !card.intersects(add);
    };
    EXPECT_TRUE(QTest::qWaitFor(apart, TestTime::limit(10000))) << "empty sale";
    sellThreeItems();
    EXPECT_TRUE(QTest::qWaitFor(apart, TestTime::limit(10000))) << "cart";
    await(controller().validate());
    screen->startCheckout();
    EXPECT_TRUE(QTest::qWaitFor(apart, TestTime::limit(10000))) << "checkout";
}

using SalesLandscapeDirections = SalesLandscapeViews;

// The auto-add knob is drawn on any renderer (these views use the software one), at the start of
// its track while off and at the end once on, in the language's direction.
TEST_P(SalesLandscapeDirections, TheAutoAddKnobShowsTheSwitchsState)
{
    ASSERT_NE(show(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find(QStringLiteral("autoAddKnob")) != nullptr; }, TestTime::limit(10000)));
    const bool rightToLeft = std::string_view(GetParam()) == "ar";
    for (const bool on : {false, true}) {
        screen->itemList()->setAutoAdd(on);
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find(QStringLiteral("autoAdd"))->property("checked").toBool() == on; }, TestTime::limit(5000)));
        const QQuickItem *knob = scene.find(QStringLiteral("autoAddKnob"));
        ASSERT_NE(knob, nullptr);
        const QRectF rect(knob->mapToScene(QPointF(0, 0)), knob->size());
        const QRectF track(knob->parentItem()->mapToScene(QPointF(0, 0)), knob->parentItem()->size());
        // Left of the centre is expected when the two flags are equal. English: off is left, on is
        // right. Arabic: off is right, on is left.
        EXPECT_EQ(rect.center().x() < track.center().x(), on == rightToLeft) << "on " << on;

        // The position alone would not show that anything was painted, so the knob's pixels are
        // read from a grab of the window. Scene coordinates serve directly as pixel positions,
        // which presumes a device pixel ratio of 1.
        const QImage image = scene.window()->grabWindow();
        int drawn = 0;
        for (int x = qCeil(rect.left()); x < rect.right(); ++x) {
            for (int y = qCeil(rect.top()); y < rect.bottom(); ++y)
                drawn += qGray(image.pixel(x, y)) < 165 ? 1 : 0;
        }
        // Counts pixels with a grey value below 165, so 164 counts and 165 does not. At least 31
        // are needed in each state.
        EXPECT_GT(drawn, 30) << "on " << on;
    }
}

// Two tests in two languages make four runs. A suite of TEST_P tests needs a line like these to
// run at all.
INSTANTIATE_TEST_SUITE_P(Languages, SalesLandscapeViewsScreenshot, ::testing::Values("en", "ar"));
INSTANTIATE_TEST_SUITE_P(Languages, SalesLandscapeViews, ::testing::Values("en"));
// The alias is enough for a separate list, as googletest goes by the suite name written in the
// macro.
INSTANTIATE_TEST_SUITE_P(Languages, SalesLandscapeDirections, ::testing::Values("en", "ar"));

} // namespace
