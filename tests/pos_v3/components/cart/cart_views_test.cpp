/*
 * Shows the cart table and the line editor in a window over a cart with four lines, drives them
 * with keys and clicks, and checks what reaches the editor, the cart line and the layout. A test
 * builds an editor over one cart line, hands it to a QML scene together with the table model, acts
 * on the scene, and then reads properties of the controller, the line or the visual items. The
 * scenes hold plain pointers to these objects, so each scene is declared after its editor and goes
 * first. Results that arrive through the event loop are polled with a time limit rather than read
 * at once.
 */
#include "pos_v3/components/cart/cart_line_details_controller.h"
#include "pos_v3/components/cart/cart_table_model.h"

#include "app_model.h"
#include "pos_v3/controllers/pos_texts.h"
#include "in_memory_credential_store.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_session_fixture.h"
#include "support/scene_window.h"
#include "support/test_time.h"
#include "support/window_settling.h"

#include "controls/app_dialog_service.h"

#include <QSignalSpy>

#include <tuple>

using namespace POSSessionFixture;

namespace {

// The two required properties are filled from sceneProperties(), so their names must match its
// keys. The editor takes the height left under the cart: in a column 984 high with a cart of 300
// it gets 984 - 300 - 16 = 668, and with the spacing of 8 the two use 976. Its focus flag lets the
// key tests begin without a click.
const QString kCartScene = QStringLiteral(R"qml(
    required property CartTableModel table
    required property CartLineDetailsController editor
    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8
        CartWidget { id: cart; objectName: "cart"; width: parent.width; model: table }
        LandscapeCartLineDetailsWidget {
            objectName: "editor"
            width: parent.width
            height: parent.height - cart.height - 16
            controller: editor
            warehouse: "Main Store"
            allowRateEdit: true
            focus: true
        }
    }
)qml");

// Gives the traits the items share; callers set the batch, serial and add-on traits on the
// returned value before a line is made from it.
POSItem item(const QString &code, const QString &title, double price)
{
    POSItem result(code, title);
    result.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
    result.priceListRate = price;
    result.quantity = 40;
    result.defaultUOM = QStringLiteral("Box");
    return result;
}

// A cart with a line of each kind: batch, serial, discounted, another unit with an add-on.
class CartViewsBase
{
protected:
    // The members are built before this body runs, so the table model already exists over an empty
    // cart when the lines are added to it.
    CartViewsBase()
    {
        till.session->currentTransaction()->setCustomer(customer(QStringLiteral("C-1"), QStringLiteral("Ali")));
        const LocalizedObject currency(QStringLiteral("EGP"), QStringLiteral("EGP"));
        POSItem batched = item(QStringLiteral("AMOX"), QStringLiteral("Amoxicillin 500 mg capsules"), 85);
        batched.isBatchRequired = true;
        POSItem serial = item(QStringLiteral("GLUCO"), QStringLiteral("Glucose meter"), 950);
        serial.isSerialRequired = true;
        POSItem discounted = item(QStringLiteral("PARA"), QStringLiteral("Paracetamol 500 mg"), 24);
        POSItem boxed = item(QStringLiteral("VITC"), QStringLiteral("Vitamin C effervescent"), 12.5);
        boxed.addons = {item(QStringLiteral("BAG"), QStringLiteral("Gift bag"), 3)};
        CartLine::Options batchOptions;
        batchOptions.batchCode = QStringLiteral("B-2030");
        batchOptions.expiryDate = QStringLiteral("2030-01-31");
        CartLine::Options serialOptions;
        serialOptions.serialNumber = QStringLiteral("GM-00017");
        // Tests pick their line by this order: 0 needs a batch, 1 a serial, 2 carries the
        // discount, 3 has the other unit and the add-on. Changing the order changes what they
        // test.
        lines = {CartLine::fromItem({}, currency, batched, 0, batchOptions), CartLine::fromItem({}, currency, serial, 1, serialOptions),
                 CartLine::fromItem({}, currency, discounted, 2), CartLine::fromItem({}, currency, boxed, 3)};
        lines[0]->setEnteredQuantity(2);
        // Discount and rate are set to agree with each other: 24 less 2.4 is 21.6, which is 10 %
        // off.
        lines[2]->setEnteredDiscountValue(2.4);
        lines[2]->setEnteredRate(21.6);
        lines[2]->setEnteredQuantity(3);
        lines[3]->setSelectedUOM(QStringLiteral("Strip"));
        // A box counts as 10 and a strip as 1, so the 1 box and 2 strips below make 10 + 2 = 12,
        // the same as the quantity entered for the line in strips.
        lines[3]->uoms = {{QStringLiteral("VITC"), QStringLiteral("Box"), 10}, {QStringLiteral("VITC"), QStringLiteral("Strip"), 1}};
        lines[3]->lineUOMsWithQty = {{QStringLiteral("Box"), 1}, {QStringLiteral("Strip"), 2}};
        lines[3]->setEnteredQuantity(12);
        // The boxed item was given exactly one add-on, so index 0 is the gift bag.
        lines[3]->addonLines[0]->setEnteredQuantity(1);
        for (const CartLinePtr &line : lines) {
            // Makes the line count as saved before; the portrait sheet test relies on this when it
            // expects the line to stay selected after the sheet closes.
            line->isUnconfirmed = false;
            till.session->currentTransaction()->cart()->addCartLine(line);
        }
    }

    // What the scene's table and editor views show.
    QVariantMap sceneProperties(CartLineDetailsController &editor)
    {
        // The variants carry pointers, not copies: the table lives in the fixture, and the caller
        // must keep the editor alive for as long as the scene uses it.
        return {{QStringLiteral("table"), QVariant::fromValue(&table)}, {QStringLiteral("editor"), QVariant::fromValue(&editor)}};
    }

    // The return screen against an invoice gives its editor no cart controller.
    std::unique_ptr<CartLineDetailsController> editorFor(const CartLinePtr &line, const QString &type = QStringLiteral("Sales"),
                                                         bool withCart = true)
    {
        // Without a cart controller the setup gets null, but the quantity check below still goes
        // through the fixture's cart. The callbacks capture the fixture, so the editor must not
        // outlive it.
        CartLineDetailsController::Setup setup{till.session, appModel, presenter, withCart ? &cart : nullptr,
                                               [this](CartLinePtr line, std::optional<double> previous) {
                                                   return cart.checkQuantity(line, previous);
                                               },
                                               false, [] { return true; }, 0, type,
                                               [](QString code) -> QCoro::Task<std::vector<POSItemUnitOfMeasurementEntity>> {
                                                   co_return std::vector<POSItemUnitOfMeasurementEntity>{
                                                       {code, QStringLiteral("Box"), 10, {}, {}, {}},
                                                       {code, QStringLiteral("Strip"), 1, {}, {}, {}}};
                                               }};
        // Selects the line in the cart whether or not the editor gets the cart controller. Tests
        // later read selectedLine() to see whether saving or leaving the editor cleared it.
        cart.setSelectedLine(line);
        return std::make_unique<CartLineDetailsController>(std::move(setup), line);
    }

    // The declaration order matters: the cart controller takes the till's session, the app model
    // and the presenter, and the table takes the cart controller, so each must be built before its
    // users and is destroyed after them.
    Till till;
    AppModel appModel{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter presenter;
    POSCartController cart{till.session, appModel, presenter, [] { return true; }};
    QList<CartLinePtr> lines;
    CartTableModel table{till.session->currentTransaction()->cart(), &cart, presenter, [] { return true; }, false, true};
};

// The test parameter is a language code. The fixture and its lines are constructed before SetUp()
// switches the language, while the scenes are shown after it. The language belongs to a shared
// instance, so TearDown() puts English back; otherwise an Arabic run would carry over into later
// tests.
class CartViewsScreenshot : public ::testing::TestWithParam<const char *>, protected CartViewsBase
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void SetUp() override { AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam())); }
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }
};

// A type of its own so that these tests can be given a different list of languages from the
// screenshot tests, while keeping the same set-up and tear-down.
class CartViews : public CartViewsScreenshot
{
};

} // namespace

// Uses one window for both shapes, resized between the captures, so the portrait picture also
// shows how an already open editor adapts. The only check in the test body is that the scene
// loads; the rest is for the eye.
TEST_P(CartViewsScreenshot, CartAndOpenEditorInBothShapes)
{
    auto editor = editorFor(lines[2]);
    const QVariantMap properties = sceneProperties(*editor);
    SceneWindow scene;
    ASSERT_NE(scene.show(kCartScene, QSize(1280, 1000), properties), nullptr);
    scene.capture(QStringLiteral("cart_editor_landscape"));
    scene.window()->resize(600, 1100);
    scene.capture(QStringLiteral("cart_editor_portrait"));
    scene.close();
}

TEST_P(CartViewsScreenshot, BatchOffersShowTheirExpiryAndStock)
{
    const auto items = await(till.manager->databaseController().getPOSItemRepository());
    await(items->saveItems({*lines[0]}));
    // One batch with an expiry date and one without, so that both wordings of an offer appear. The
    // stock of 6 is what the offer text below shows as 6.0.
    await(items->saveBatches({POSBatch{QStringLiteral("B-2030"), std::nullopt, QStringLiteral("2030-01-31 00:00:00"), QStringLiteral("AMOX"), 40},
                              POSBatch{QStringLiteral("B-OPEN"), std::nullopt, std::nullopt, QStringLiteral("AMOX"), 6}}));
    auto editor = editorFor(lines[0]);
    // An empty field offers every batch of the item.
    editor->typeInto(QStringLiteral("batch"), QString());
    const QVariantMap properties = sceneProperties(*editor);
    SceneWindow scene;
    QQuickWindow *window = scene.show(kCartScene, QSize(1280, 1000), properties);
    ASSERT_NE(window, nullptr);
    // Kept in a QPointer, which turns null if the field is destroyed, so the second check after
    // the capture is meaningful; a plain pointer would dangle.
    const QPointer<QQuickItem> batch = scene.find(QStringLiteral("batchField"));
    ASSERT_NE(batch, nullptr);
    ASSERT_TRUE(Screenshots::holdKeyboard(*window, *batch));
    QTest::keyClick(window, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->suggestions().value(QStringLiteral("batch")).toStringList().size() == 2; }, TestTime::limit(5000)));
    const QStringList offers = editor->suggestions().value(QStringLiteral("batch")).toStringList();
    // The expected text is built in the current language, so the check holds for English and
    // Arabic alike. The characters around the code are Unicode isolates, which keep a
    // left-to-right code in order inside right-to-left text.
    EXPECT_TRUE(offers.contains(POSTexts::text(QStringLiteral("batch_choice_no_expiry"), {QStringLiteral("\u2066B-OPEN\u2069"), QStringLiteral("6.0")})));
    scene.capture(QStringLiteral("cart_editor_batch_offers"));
    ASSERT_NE(batch, nullptr);
    // Takes the keyboard again after the capture so that Return goes to the batch field.
    ASSERT_TRUE(Screenshots::holdKeyboard(*window, *batch));
    QTest::keyClick(window, Qt::Key_Return);
    // The field was emptied at the start, so finding B-2030 in it shows that Return took an offer
    // and not that the line's first text was still there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->property("batchText").toString() == QStringLiteral("B-2030"); }, TestTime::limit(5000)))
        << editor->property("batchText").toString().toStdString();
    scene.close();
}

TEST_P(CartViewsScreenshot, UnitCountsAndThePortraitSheet)
{
    auto editor = editorFor(lines[3]);
    const QVariantMap properties = sceneProperties(*editor);
    SceneWindow scene;
    ASSERT_NE(scene.show(kCartScene, QSize(1280, 1000), properties), nullptr);
    editor->openUnitQuantities();
    scene.capture(QStringLiteral("cart_unit_counts_landscape"));
    // The unit counts must be closed before the sheet opens, so that the sheet is the topmost
    // dialog when closeTopmost() is called again.
    AppDialogService::current()->closeTopmost();
    scene.window()->resize(600, 1100);
    // Lets the window finish its change to portrait before the sheet is opened in it.
    ASSERT_TRUE(WindowSettling::settle(*scene.window()));
    editor->showPortraitSheet(true);
    scene.capture(QStringLiteral("cart_editor_sheet_portrait"));
    AppDialogService::current()->closeTopmost();
    ASSERT_TRUE(WindowSettling::settle(*scene.window()));
    // Leaving the sheet keeps a line that was saved before selected.
    EXPECT_EQ(cart.selectedLine(), lines[3]);
    scene.close();
}

TEST_P(CartViews, KeysAloneChangeAQuantityAndCancelAnEdit)
{
    auto editor = editorFor(lines[2]);
    const QVariantMap properties = sceneProperties(*editor);
    SceneWindow scene;
    QQuickWindow *window = scene.show(kCartScene, QSize(1280, 800), properties);
    ASSERT_NE(window, nullptr);
    // Focus arrives through the event loop after the window is shown, so reading the focus item
    // straight away could find null.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() != nullptr; }, TestTime::limit(5000)));
    EXPECT_EQ(window->activeFocusItem()->objectName(), QStringLiteral("quantityField"));
    // The field starts with the line's quantity of 3. Selecting it makes the typed 5 replace that
    // value instead of being added to its digits.
    QTest::keySequence(window, QKeySequence::SelectAll);
    scene.type(QStringLiteral("5"));
    EXPECT_EQ(editor->property("quantityText").toString(), QStringLiteral("5"));
    EXPECT_TRUE(editor->hasChanges());
    // Moves off the quantity first, so that Return is shown to save from another field as well.
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_NE(window->activeFocusItem()->objectName(), QStringLiteral("quantityField"));
    QTest::keyClick(window, Qt::Key_Return);
    // The typed 5 was only in the editor until now; the line itself changes from 3 to 5 when the
    // save goes through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines[2]->enteredQuantity() == 5; }, TestTime::limit(5000)));
    EXPECT_EQ(cart.selectedLine(), nullptr);
    scene.close();

    auto second = editorFor(lines[3]);
    QSignalSpy closed(second.get(), &CartLineDetailsController::closed);
    const QVariantMap again = sceneProperties(*second);
    SceneWindow next;
    window = next.show(kCartScene, QSize(1280, 800), again);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() != nullptr; }, TestTime::limit(5000)));
    next.type(QStringLiteral("7"));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    // Escape drops the typed text: the line keeps its 12, and the cart still has its four lines,
    // so cancelling does not remove the line being edited.
    EXPECT_EQ(lines[3]->enteredQuantity(), 12);
    EXPECT_EQ(till.session->currentTransaction()->cart()->lines().size(), 4);
    next.close();
}

// An amount typed in the discount field is the amount saved, not one read back from its percentage:
// 1.00 off 30 is 3.33 %, which would give back 0.999.
TEST_P(CartViews, TheDiscountAmountTypedIsTheAmountSaved)
{
    POSItem salt = item(QStringLiteral("SALT"), QStringLiteral("Rehydration salts"), 30);
    const CartLinePtr line = CartLine::fromItem({}, LocalizedObject(QStringLiteral("EGP"), QStringLiteral("EGP")), salt, 4);
    line->isUnconfirmed = false;
    line->setEnteredQuantity(10);
    till.session->currentTransaction()->cart()->addCartLine(line);
    auto editor = editorFor(line);
    const QVariantMap properties = sceneProperties(*editor);
    SceneWindow scene;
    QQuickWindow *window = scene.show(kCartScene, QSize(1280, 1000), properties);
    ASSERT_NE(window, nullptr);
    QQuickItem *amount = scene.find(QStringLiteral("discountAmountField"));
    ASSERT_NE(amount, nullptr);
    ASSERT_TRUE(Screenshots::holdKeyboard(*window, *amount));
    QTest::keySequence(window, QKeySequence::SelectAll);
    scene.type(QStringLiteral("1.00"));
    // Leaving the field, then the percentage beside it, as the cashier moves on to save.
    QTest::keyClick(window, Qt::Key_Tab);
    // 1.00 of 30 is 3.333 %, shown with two decimals. The stored amount must not be worked out
    // again from this rounded text.
    EXPECT_EQ(editor->property("discountPercentText").toString(), QStringLiteral("3.33"));
    QQuickItem *save = scene.find(QStringLiteral("saveEditor"));
    ASSERT_NE(save, nullptr);
    scene.click(save);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart.selectedLine() == nullptr; }, TestTime::limit(5000)));
    // Compares whole cents, so tiny errors of binary fractions do not matter.
    const auto cents = [](double amount) { return qRound64(amount * 100); };
    // 10 units at 1.00 off make 10.00, or 1000 cents, whereas 0.999 off each would make 999. The
    // rate alone would not tell the two apart: 30 - 0.999 = 29.001 also rounds to 2900.
    EXPECT_EQ(cents(line->lineDiscountValue()), 1000);
    EXPECT_EQ(cents(line->enteredRate()), 2900);
    scene.close();
}

TEST_P(CartViews, KeysAlonePickAUnitFromTheOffers)
{
    auto editor = editorFor(lines[3]);
    const QVariantMap properties = sceneProperties(*editor);
    SceneWindow scene;
    QQuickWindow *window = scene.show(kCartScene, QSize(1280, 800), properties);
    ASSERT_NE(window, nullptr);
    QQuickItem *unit = scene.find(QStringLiteral("unitField"));
    ASSERT_NE(unit, nullptr);
    unit->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->suggestions().contains(QStringLiteral("unit")); }, TestTime::limit(5000)));
    QTest::keyClick(window, Qt::Key_Return);
    // The line starts in strips and Box is the first unit offered, so Down and Return must change
    // the unit, which also counts as an unsaved change.
    EXPECT_EQ(editor->property("uomText").toString(), QStringLiteral("Box"));
    EXPECT_TRUE(editor->hasChanges());
    scene.close();
}

TEST_P(CartViews, EscapeInAListFieldClosesItsOffersThenTheEditor)
{
    auto editor = editorFor(lines[3]);
    QSignalSpy closed(editor.get(), &CartLineDetailsController::closed);
    const QVariantMap properties = sceneProperties(*editor);
    SceneWindow scene;
    QQuickWindow *window = scene.show(kCartScene, QSize(1280, 800), properties);
    ASSERT_NE(window, nullptr);
    QQuickItem *unit = scene.find(QStringLiteral("unitField"));
    ASSERT_NE(unit, nullptr);
    unit->forceActiveFocus();
    // The list is looked up among the field's QObject children and held in a QPointer, because the
    // waits below run the event loop and must cope with it being destroyed.
    const QPointer<QObject> offers = unit->findChild<QObject *>(QStringLiteral("offers"));
    ASSERT_NE(offers, nullptr);
    QTest::keyClick(window, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return offers && offers->property("visible").toBool(); }, TestTime::limit(5000)));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return offers && !offers->property("visible").toBool(); }, TestTime::limit(5000)));
    // The first Escape must be used up by the open list. If it also reached the editor, the
    // cashier would lose the edit by just dismissing the offers.
    EXPECT_EQ(closed.count(), 0);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    // Opening and dismissing the list picks nothing, so the unit is unchanged.
    EXPECT_FALSE(editor->hasChanges());
    scene.close();
}

namespace {

// Searches the visual tree depth first and returns the first match, or null if there is none. The
// class is matched by its name, which also accepts QML types derived from it. A horizontal bar is
// passed over, but its children are still searched. The item found belongs to the scene.
QQuickItem *verticalScrollBarIn(QQuickItem *item)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->inherits("QQuickScrollBar") && child->property("orientation").toInt() == Qt::Vertical)
            return child;
        if (QQuickItem *found = verticalScrollBarIn(child))
            return found;
    }
    return nullptr;
}

} // namespace

// The sales screen gives the editor 30 % of the window: 307 wide at 1024, 384 at 1280.
TEST_P(CartViews, TheEditorsFieldsFitTheSalesScreensPanel)
{
    const QString panelScene = QStringLiteral(R"qml(
        required property CartLineDetailsController editor
        required property real panelWidth
        LandscapeCartLineDetailsWidget {
            objectName: "editor"
            width: panelWidth
            // Short enough that the panel scrolls and shows its scroll bar.
            height: 320
            controller: editor
            allowRateEdit: true
        }
    )qml");
    // The width enters as a required property when the scene is created, so each width gets a
    // fresh editor and window.
    for (const qreal width : {307.0, 384.0}) {
        auto editor = editorFor(lines[2]);
        SceneWindow scene;
        QQuickWindow *window = scene.show(panelScene, QSize(1024, 768),
                                          {{QStringLiteral("editor"), QVariant::fromValue(editor.get())},
                                           {QStringLiteral("panelWidth"), width}});
        ASSERT_NE(window, nullptr);
        QQuickItem *panel = scene.find(QStringLiteral("editor"));
        ASSERT_NE(panel, nullptr);
        for (const char *name : {"quantityMinus", "quantityField", "quantityPlus", "closeEditor"}) {
            QQuickItem *part = scene.find(QString::fromLatin1(name));
            ASSERT_NE(part, nullptr) << name;
            // Maps the control into the panel's coordinates, where the visible range runs from 0
            // to the panel width however deeply the control is nested.
            const QRectF box = part->mapRectToItem(panel, QRectF(0, 0, part->width(), part->height()));
            EXPECT_GE(box.left(), 0) << name << " at " << width;
            EXPECT_LE(box.right(), width) << name << " at " << width;
            // A lower limit on the width as well, since a control squeezed to almost nothing would
            // pass the two edge checks.
            EXPECT_GE(box.width(), 24) << name << " at " << width;
        }
        // The scroll bar lies over the content's side: no control may sit under it.
        QQuickItem *bar = verticalScrollBarIn(panel);
        ASSERT_NE(bar, nullptr);
        // A hidden bar would make the overlap checks below prove nothing, so the panel must really
        // be scrolling here.
        ASSERT_TRUE(bar->isVisible());
        const QRectF track = bar->mapRectToItem(panel, QRectF(0, 0, bar->width(), bar->height()));
        for (const char *name : {"quantityPlus", "discountPercentField", "closeEditor"}) {
            QQuickItem *part = scene.find(QString::fromLatin1(name));
            const QRectF box = part->mapRectToItem(panel, QRectF(0, 0, part->width(), part->height()));
            EXPECT_LE(box.right(), track.left()) << name << " at " << width;
        }
        scene.close();
    }
}

// Item names keep the table's type size and wrap or cut, however long they are.
TEST_P(CartViews, ItemNamesKeepTheirTypeSize)
{
    auto editor = editorFor(lines[2]);
    const QVariantMap properties = sceneProperties(*editor);
    SceneWindow scene;
    ASSERT_NE(scene.show(kCartScene, QSize(1024, 768), properties), nullptr);
    // Collects the visible texts that equal the title of some cart line. The text property keeps
    // the full string even when the display is cut, so shortened names are still found. A
    // std::function is used because the lambda calls itself.
    std::function<void(QQuickItem *, QList<QQuickItem *> &)> names = [&](QQuickItem *item, QList<QQuickItem *> &found) {
        const QString text = item->property("text").toString();
        const auto named = [&](const CartLinePtr &line) { return line->title.value_or(QString()) == text; };
        if (item->inherits("QQuickText") && item->isVisible() && std::ranges::any_of(lines, named))
            found << item;
        for (QQuickItem *child : item->childItems())
            names(child, found);
    };
    QList<QQuickItem *> found;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Starts afresh on each poll; otherwise items would be counted twice, and pointers to rows
        // replaced in the meantime could remain in the list.
        found.clear();
        names(scene.window()->contentItem(), found);
        // At least, not exactly, one text for each line, since a title may also appear outside the
        // table.
        return found.size() >= lines.size();
    }, TestTime::limit(10000)));
    for (QQuickItem *name : std::as_const(found)) {
        // fontInfo tells the size really drawn and font the size asked for. They differ when a
        // Text shrinks its type to fit, which is what this test rules out.
        const int used = name->property("fontInfo").toMap().value(QStringLiteral("pixelSize")).toInt();
        EXPECT_EQ(used, name->property("font").value<QFont>().pixelSize()) << name->property("text").toString().toStdString();
    }
    scene.close();
}

// A batch or serial item returned by items is picked as in a sale; a return against an invoice
// keeps the invoice line's batch and serial. Both editors, each field the cashier must fill.
TEST_P(CartViews, ReturnsByItemsPickTheBatchAndSerialAsASaleDoes)
{
    // The table property is not used by the widget here; it is declared so that the same
    // sceneProperties() map fits both scenes.
    const QString portraitScene = QStringLiteral(R"qml(
        required property CartTableModel table
        required property CartLineDetailsController editor
        PortraitCartLineDetailsWidget { objectName: "editor"; anchors.fill: parent; controller: editor }
    )qml");
    struct Case
    {
        const char *name;
        const char *type;
        bool withCart;
        bool picks;
    };
    // The two returns have the same type and differ only in the cart controller. It is the missing
    // controller that must leave the batch and serial fields disabled.
    const Case cases[] = {
        {"sale", "Sales", true, true},
        {"return by items", "Returns", true, true},
        {"return against an invoice", "Returns", false, false},
    };
    const std::pair<int, QStringList> fieldsOfLine[] = {
        {0, {QStringLiteral("batchField"), QStringLiteral("expiryField")}},
        {1, {QStringLiteral("serialField")}},
    };
    for (const Case &c : cases) {
        // Three cases, two lines and two shapes give 12 scenes, each with its own editor; the
        // trace below names the one that failed.
        for (const auto &[line, fields] : fieldsOfLine) {
            for (const auto &[shape, sceneText, size] :
                 {std::tuple{"landscape", kCartScene, QSize(1280, 1000)}, std::tuple{"portrait", portraitScene, QSize(600, 1100)}}) {
                SCOPED_TRACE(std::string(c.name) + ", line " + std::to_string(line) + ", " + shape);
                auto editor = editorFor(lines[line], QString::fromLatin1(c.type), c.withCart);
                const QVariantMap properties = sceneProperties(*editor);
                SceneWindow scene;
                ASSERT_NE(scene.show(sceneText, size, properties), nullptr);
                for (const QString &name : fields) {
                    QQuickItem *field = scene.find(name);
                    ASSERT_NE(field, nullptr) << name.toStdString();
                    // For a Qt Quick item this is the effective state, so a field inside a
                    // disabled parent counts as disabled too.
                    EXPECT_EQ(field->isEnabled(), c.picks) << name.toStdString();
                }
                scene.close();
            }
        }
    }
}

// The portrait table's fixed columns, with and without the discount column; the price column is
// at least its fixed width and, with room in the table, holds each price on one line.
TEST_P(CartViews, PortraitColumnsHaveTheirFixedWidths)
{
    const QString tableScene = QStringLiteral(R"qml(
        required property CartTableModel table
        CartWidget { objectName: "cart"; width: parent.width; model: table }
    )qml");
    // Reads the same cart as the fixture's table but has no cart controller, and its last flag is
    // false where the fixture's is true; that flag decides whether the discount column is
    // expected.
    CartTableModel withoutDiscount{till.session->currentTransaction()->cart(), nullptr, presenter, [] { return true; }, false, false};
    struct Case
    {
        const char *name;
        CartTableModel *model;
        QStringList captions;
        QList<qreal> widths;
        qreal priceWidth;
    };
    // The widths leave out the price, which has only a minimum. With it both cases add up to 240,
    // as in 80 + 60 + 40 + 60 and 100 + 60 + 80, so a window 420 wide leaves room for the price
    // column to grow.
    const Case cases[] = {
        {"with discount", &table, {"item_name", "disc", "qty", "unit_price"}, {80, 60, 40}, 60},
        {"without discount", &withoutDiscount, {"item_name", "qty", "unit_price"}, {100, 60}, 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SceneWindow scene;
        ASSERT_NE(scene.show(tableScene, QSize(420, 820), {{QStringLiteral("table"), QVariant::fromValue(c.model)}}), nullptr);
        QQuickItem *header = scene.find(QStringLiteral("cartHeader"));
        ASSERT_NE(header, nullptr);
        QStringList captions;
        QList<qreal> widths;
        for (QQuickItem *cell : header->childItems()) {
            // Hidden cells and children without a caption are not columns on show, so they must
            // not enter the comparison.
            if (cell->isVisible() && !cell->property("caption").toString().isEmpty()) {
                captions << cell->property("caption").toString();
                widths << cell->width();
            }
        }
        EXPECT_EQ(captions, c.captions);
        // Must stop the test on a mismatch, because takeLast() below needs a list that is not
        // empty. Four visible cells match three fixed widths and the price.
        ASSERT_EQ(widths.size(), c.widths.size() + 1);
        // Removes the price width from the end of the list, so that the next check can compare the
        // remaining widths exactly.
        EXPECT_GE(widths.takeLast(), c.priceWidth);
        EXPECT_EQ(widths, c.widths);
        QList<QQuickItem *> prices;
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            // Prices are recognised by their ending, which comes from the EGP currency the lines
            // were made with.
            if (item->inherits("QQuickText") && item->isVisible() && item->property("text").toString().endsWith(QStringLiteral(" EGP")))
                prices << item;
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(scene.window()->contentItem());
        // Without this, a table that shows no price at all would pass the loop below.
        ASSERT_FALSE(prices.isEmpty());
        for (QQuickItem *price : std::as_const(prices))
            EXPECT_EQ(price->property("lineCount").toInt(), 1) << price->property("text").toString().toStdString();
        scene.close();
    }
}

// The screenshot tests run once for each language, so right-to-left layout is captured as well;
// the behaviour and measurement tests run in English only.
INSTANTIATE_TEST_SUITE_P(Languages, CartViewsScreenshot, ::testing::Values("en", "ar"));
INSTANTIATE_TEST_SUITE_P(Languages, CartViews, ::testing::Values("en"));
