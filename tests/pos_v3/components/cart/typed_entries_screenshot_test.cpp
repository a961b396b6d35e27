/*
 * Types into the cart line editor as a cashier or a scanner would and checks what the editor
 * accepts, marks or refuses. Stored serials and batches supply the known entries, and each test
 * builds a line, a controller over it and a window showing that controller. Keystrokes go to the
 * window and lookups answer later, so results are polled with a time limit before they are
 * compared. Refusals of a serial or a batch appear as a pop-up that has to be dismissed before
 * typing goes on, while quantity refusals arrive as toasts in the fake presenter.
 */
#include "pos_v3/components/cart/cart_line_details_controller.h"

#include "app_model.h"
#include "controls/app_dialog_service.h"
#include "in_memory_credential_store.h"
#include "pos_v3/controllers/pos_texts.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_session_fixture.h"
#include "support/scene_window.h"
#include "support/screenshots.h"
#include "support/test_time.h"

#include <QKeyEvent>
#include <QTest>

using namespace POSSessionFixture;

namespace {

// Focus is requested on the Loader and again on the loaded editor, because a Loader is a focus
// scope and key events stop there unless its item has focus too. The landscape editor also gets a
// returnable limit of 2, the same number the quantity test puts on its line.
const QString kTypedEntriesScene = QStringLiteral(R"qml(
    required property CartLineDetailsController editor
    required property bool landscape
    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: window.landscape ? landscapeEditor : portraitEditor
    }
    Component { id: landscapeEditor; LandscapeCartLineDetailsWidget { controller: window.editor; maxReturnLineQty: 2; focus: true } }
    Component { id: portraitEditor; PortraitCartLineDetailsWidget { controller: window.editor; focus: true } }
)qml");

// Serial and batch tracking are left at their defaults here; SetUp turns one of them on for each
// item.
POSItem typedEntryItem(const QString &code, const QString &title)
{
    POSItem item(code, title);
    item.itemGroup = LocalizedObject(QStringLiteral("Devices"), QStringLiteral("Devices"));
    item.priceListRate = 900;
    item.quantity = 3;
    item.defaultUOM = QStringLiteral("Unit");
    return item;
}

// What the cashier types into the line editor, in each shape: a serial item with one serial still
// for sale and one sold, a batch item, and the sale's and a return's cart.
class TypedEntriesScreenshot : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }

    void SetUp() override
    {
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        // The tracking flags are set before saveItems, so the stored items carry them as well as
        // the fixture's copies that lineOf uses later.
        phone.isSerialRequired = true;
        strips.isBatchRequired = true;
        const auto items = await(till.manager->databaseController().getPOSItemRepository());
        await(items->saveItems({phone, strips}));
        // Two serials are active and one is delivered. A return should offer the delivered one
        // alone, while the fast-entry test needs at least two offers in a sale, so that the wrong
        // one could be taken.
        await(items->saveSerials({POSSerial{QStringLiteral("SN-ALSO"), phone.id.value(), std::nullopt, QStringLiteral("Active")},
                                  POSSerial{QStringLiteral("SN-FREE"), phone.id.value(), std::nullopt, QStringLiteral("Active")},
                                  POSSerial{QStringLiteral("SN-SOLD"), phone.id.value(), std::nullopt, QStringLiteral("Delivered")}}));
        // The two batches expire on different dates, so the expiry text shown by the editor also
        // tells which batch was taken.
        await(items->saveBatches({POSBatch{QStringLiteral("B-1"), std::nullopt, QStringLiteral("2031-05-01 00:00:00"), strips.id.value(), 50},
                                  POSBatch{QStringLiteral("B-2"), std::nullopt, QStringLiteral("2030-01-31 00:00:00"), strips.id.value(), 50}}));
        till.session->currentTransaction()->setCustomer(customer(QStringLiteral("C-1"), QStringLiteral("Ali")));
        // The second cart is switched to returns once for the whole test; the first stays a sales
        // cart.
        returns.setForReturns(true);
    }

    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    // The type and the cart are passed separately, and the cart may be null, as in the quantity
    // test. The line belongs to the caller, who can read from it what a save wrote.
    std::unique_ptr<CartLineDetailsController> editorOf(const CartLinePtr &line, const QString &type, POSCartController *cartController)
    {
        CartLineDetailsController::Setup setup{till.session, appModel, presenter, cartController,
                                               [](CartLinePtr, std::optional<double>) -> QCoro::Task<> { co_return; },
                                               false, [] { return true; }, 0, type, {}};
        return std::make_unique<CartLineDetailsController>(std::move(setup), line);
    }

    // The line is made directly from the item and is not put into a cart, so each pass of a loop
    // starts from an untouched one.
    static CartLinePtr lineOf(const POSItem &item)
    {
        return CartLine::fromItem({}, LocalizedObject(QStringLiteral("EGP"), QStringLiteral("EGP")), item, 0);
    }

    // The editor's warning while it is open, with its message.
    static std::optional<QString> openWarning(QQuickWindow *window)
    {
        // The result is nullopt both when the pop-up does not exist and when it is closed, so one
        // check serves for waiting until it opens and until it goes away.
        const QObject *popup = window->findChild<QObject *>(QStringLiteral("editorWarning"));
        if (!popup || !popup->property("opened").toBool())
            return std::nullopt;
        return popup->property("message").toString();
    }

    // Types over what the field named `name` holds, then ends with `key` (Enter or Tab).
    static void typeInto(SceneWindow &scene, const QString &name, const QString &text, Qt::Key key)
    {
        const QPointer<QQuickItem> field = scene.find(name);
        // A fatal assertion leaves just this helper, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_NE(field, nullptr) << name.toStdString();
        ASSERT_TRUE(Screenshots::holdKeyboard(*scene.window(), *field));
        // Ctrl+A selects the old content, so the first typed character replaces it instead of
        // being added to it.
        QTest::keyClick(scene.window(), Qt::Key_A, Qt::ControlModifier);
        scene.type(text);
        // Enter takes a highlighted offer: it waits until the offers for the whole text have come.
        if (key == Qt::Key_Return) {
            // The field is held by a QPointer and checked on each poll, since events run during
            // the wait and could delete it. A field that has no showOffers property reads as
            // false, so the wait ends at once for it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return field && !field->property("showOffers").toBool(); }, TestTime::limit(5000)));
        }
        // Tab is sent without waiting for the offers.
        QTest::keyClick(scene.window(), key);
    }

    // Closes the warning as the cashier does, with Enter on its "ok".
    static void dismissWarning(QQuickWindow *window)
    {
        QTest::keyClick(window, Qt::Key_Return);
        // The wait matters to the next typeInto: while the pop-up is still open, it could take the
        // keys meant for the field.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !openWarning(window); }, TestTime::limit(5000)));
    }

    static QVariantMap scenePropertiesOf(CartLineDetailsController &editor, bool landscape)
    {
        // The scene receives a plain pointer and does not keep the controller alive. Tests declare
        // the controller before the SceneWindow, so the window is destroyed first.
        return {{QStringLiteral("editor"), QVariant::fromValue(&editor)}, {QStringLiteral("landscape"), landscape}};
    }

    static QString shapeName(bool landscape) { return landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"); }
    // The scene chooses its editor from the landscape flag, not from this size, so both must be
    // derived from the same value.
    static QSize shapeSize(bool landscape) { return landscape ? QSize(1000, 800) : QSize(420, 900); }

    // The order of declaration matters: both carts are built from the session, the model and the
    // presenter above them.
    Till till;
    AppModel appModel{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter presenter;
    AppDialogService dialogs{nullptr};
    POSCartController sales{till.session, appModel, presenter, [] { return true; }};
    POSCartController returns{till.session, appModel, presenter, [] { return true; }};
    POSItem phone = typedEntryItem(QStringLiteral("PHONE"), QStringLiteral("Phone X"));
    POSItem strips = typedEntryItem(QStringLiteral("STRIPS"), QStringLiteral("Paracetamol strips"));
};

// The first entry is a serial that exists but is still active, the second is the delivered one.
// Running them in one editor also proves that a refusal leaves the field usable and that its mark
// is cleared by a good entry.
TEST_P(TypedEntriesScreenshot, AReturnTakesBackASoldSerialAndNamesOneStillForSale)
{
    for (const bool landscape : {true, false}) {
        SCOPED_TRACE(shapeName(landscape).toStdString());
        const CartLinePtr line = lineOf(phone);
        auto editor = editorOf(line, QStringLiteral("Returns"), &returns);
        SceneWindow scene;
        ASSERT_NE(scene.show(kTypedEntriesScene, shapeSize(landscape), scenePropertiesOf(*editor, landscape)), nullptr);
        // With no text typed, the suggestions are everything a return may take, so both active
        // serials must be absent.
        EXPECT_EQ(await(editor->suggestionsFor(QStringLiteral("serial"), QString())), QStringList{QStringLiteral("SN-SOLD")});

        // This serial is not among the return's offers, so Enter has none to pick and the typed
        // text itself is judged.
        ASSERT_NO_FATAL_FAILURE(typeInto(scene, QStringLiteral("serialField"), QStringLiteral("SN-FREE"), Qt::Key_Return));
        ASSERT_TRUE(QTest::qWaitFor([&] { return openWarning(scene.window()).has_value(); }, TestTime::limit(5000)));
        EXPECT_EQ(openWarning(scene.window()), POSTexts::text(QStringLiteral("serial_not_sold"), {QStringLiteral("SN-FREE")}));
        // The mark is checked while the warning is open; after the accepted entry below, it must
        // be gone.
        EXPECT_TRUE(editor->isSerialMarked());
        scene.capture(QStringLiteral("typed_serial_still_for_sale_") + shapeName(landscape));
        ASSERT_NO_FATAL_FAILURE(dismissWarning(scene.window()));

        // The sold one, typed and left by Tab, is taken as if picked: Save lights up.
        ASSERT_NO_FATAL_FAILURE(typeInto(scene, QStringLiteral("serialField"), QStringLiteral("SN-SOLD"), Qt::Key_Tab));
        // Leaving the field starts a lookup that ends later. hasChanges turning true is the sign
        // that the serial was accepted, and the checks below rely on it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasChanges(); }, TestTime::limit(5000)));
        EXPECT_EQ(editor->property("serialText").toString(), QStringLiteral("SN-SOLD"));
        EXPECT_FALSE(editor->isSerialMarked());
        EXPECT_TRUE(editor->saveHint().isEmpty());
        EXPECT_FALSE(openWarning(scene.window()));
        // onSave is awaited, so the line can be read straight after it; until then the serial was
        // checked only in the editor.
        EXPECT_TRUE(await(editor->onSave()));
        EXPECT_EQ(line->serialNumber, QStringLiteral("SN-SOLD"));
        scene.close();
    }
}

// An unknown batch is tried first, then a known one in lower case. The editor must name the first
// in its warning and show the second as it is stored.
TEST_P(TypedEntriesScreenshot, ATypedBatchIsTakenWhenItExistsAndNamedWhenItDoesNot)
{
    for (const bool landscape : {true, false}) {
        SCOPED_TRACE(shapeName(landscape).toStdString());
        const CartLinePtr line = lineOf(strips);
        auto editor = editorOf(line, QStringLiteral("Sales"), &sales);
        SceneWindow scene;
        ASSERT_NE(scene.show(kTypedEntriesScene, shapeSize(landscape), scenePropertiesOf(*editor, landscape)), nullptr);
        // Save is off, and the editor says why.
        QQuickItem *hint = scene.find(QStringLiteral("saveHint"));
        // The hint is checked before its text is read, because find gives null when there is no
        // such item.
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->property("text").toString(), AppLocalizations::text(QStringLiteral("save_needs_batch")));

        ASSERT_NO_FATAL_FAILURE(typeInto(scene, QStringLiteral("batchField"), QStringLiteral("B-9999"), Qt::Key_Return));
        ASSERT_TRUE(QTest::qWaitFor([&] { return openWarning(scene.window()).has_value(); }, TestTime::limit(5000)));
        EXPECT_EQ(openWarning(scene.window()), POSTexts::text(QStringLiteral("batch_not_found"), {QStringLiteral("B-9999")}));
        EXPECT_TRUE(editor->isBatchMarked()) << "the typed batch keeps its mark";
        // A refused batch must not count as an edit, or Save would become available for a batch
        // that does not exist.
        EXPECT_FALSE(editor->hasChanges());
        scene.capture(QStringLiteral("typed_batch_unknown_") + shapeName(landscape));
        ASSERT_NO_FATAL_FAILURE(dismissWarning(scene.window()));

        // The entry is matched without regard to case: "b-1" typed here becomes "B-1" in the
        // editor.
        ASSERT_NO_FATAL_FAILURE(typeInto(scene, QStringLiteral("batchField"), QStringLiteral("b-1"), Qt::Key_Tab));
        // The date is the proof that the right batch was found. B-1 is stored with "2031-05-01
        // 00:00:00" and shown without its time, while B-2 would give 2030-01-31.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->property("expiryDateText").toString() == QStringLiteral("2031-05-01"); },
                                    TestTime::limit(5000)));
        EXPECT_EQ(editor->property("batchText").toString(), QStringLiteral("B-1"));
        EXPECT_TRUE(editor->hasChanges());
        EXPECT_FALSE(editor->isBatchMarked());
        EXPECT_EQ(scene.find(QStringLiteral("saveHint")), nullptr) << "no reason is left while Save is on";
        scene.close();
    }
}

// Enter right after the last key (a scanner's burst) takes the text as typed, never an offer still
// shown for what the field held before: another serial for sale, another batch.
TEST_P(TypedEntriesScreenshot, AFastEnterTakesTheTextAsTypedNotAnOfferMadeBeforeIt)
{
    // Each row pairs a field's object name with the controller property that holds the accepted
    // text, so one loop serves both kinds of tracking.
    struct Case
    {
        const char *name;
        POSItem item;
        const char *property;
        QString typed;
    };
    // Each typed value has a sibling that is also on offer, SN-ALSO beside SN-FREE and B-1 beside
    // B-2, so taking a stale offer shows up as a different text.
    const Case cases[] = {{"serialField", phone, "serialText", QStringLiteral("SN-FREE")}, {"batchField", strips, "batchText", QStringLiteral("B-2")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = editorOf(lineOf(c.item), QStringLiteral("Sales"), &sales);
        SceneWindow scene;
        // This test runs in the landscape shape alone.
        ASSERT_NE(scene.show(kTypedEntriesScene, shapeSize(true), scenePropertiesOf(*editor, true)), nullptr);
        const QPointer<QQuickItem> field = scene.find(QString::fromLatin1(c.name));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(Screenshots::holdKeyboard(*scene.window(), *field));
        // The offers for the empty field are in before the first key.
        ASSERT_TRUE(QTest::qWaitFor([&] { return field && field->property("offers").toList().size() >= 2; }, TestTime::limit(5000)));
        // A scanner's burst: no key waits for the offers of the one before.
        for (const QChar character : c.typed + QChar(u'\r')) {
            // Qt's key codes for letters, digits and the hyphen equal their upper-case character
            // codes, so 'S' gives Key_S and '-' gives Key_Minus. The carriage return has a
            // different code and needs its own branch.
            const int key = character == u'\r' ? int(Qt::Key_Return) : int(character.toUpper().unicode());
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, Qt::NoModifier, QString(character));
                // sendEvent delivers the key directly and returns without running the event loop,
                // so queued work gets no turn between two characters. Key clicks with waits
                // between them would let the offers catch up and hide the case under test.
                QCoreApplication::sendEvent(scene.window(), &event);
            }
        }
        // A timeout here does not end the test, so the next comparison still reports which text
        // the editor took.
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->hasChanges(); }, TestTime::limit(5000)));
        EXPECT_EQ(editor->property(c.property).toString(), c.typed);
        scene.close();
    }
}

// The line starts at its limit, so a single press on plus is already one too many. Both refusals
// have to leave the quantity at 2.
TEST_P(TypedEntriesScreenshot, ANegativeQuantityAndAPlusPastTheReturnableAreSaid)
{
    for (const bool landscape : {true, false}) {
        SCOPED_TRACE(shapeName(landscape).toStdString());
        // The presenter is shared by both passes of the loop, and a toast left from the first
        // would end the second one's wait at once.
        presenter.toasts.clear();
        // A line of a return against an invoice: 2 sold, 2 returnable.
        const CartLinePtr line = lineOf(strips);
        line->setEnteredQuantity(2);
        line->maxReturnQuantity = 2;
        // There is no cart behind this editor; the limit comes from the line and the scene.
        auto editor = editorOf(line, QStringLiteral("Returns"), nullptr);
        SceneWindow scene;
        ASSERT_NE(scene.show(kTypedEntriesScene, shapeSize(landscape), scenePropertiesOf(*editor, landscape)), nullptr);

        ASSERT_NO_FATAL_FAILURE(typeInto(scene, QStringLiteral("quantityField"), QStringLiteral("-3"), Qt::Key_Return));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.toasts.isEmpty(); }, TestTime::limit(5000)));
        // The whole list is compared, so a second toast for the same entry would fail too.
        EXPECT_EQ(presenter.toasts, QStringList{AppLocalizations::text(QStringLiteral("qty_below_zero"))});
        EXPECT_EQ(scene.find(QStringLiteral("quantityField"))->property("text").toString(), QStringLiteral("-3")) << "the sign is kept as typed";
        EXPECT_EQ(line->enteredQuantity(), 2) << "nothing is written";
        scene.capture(QStringLiteral("typed_quantity_below_zero_") + shapeName(landscape));

        // Emptied again, so that the wait after the click can end only on a new toast.
        presenter.toasts.clear();
        // The refused "-3" is replaced by a valid 2 first. Plus would then make 3, which is past
        // the returnable 2, and the toast names that limit.
        ASSERT_NO_FATAL_FAILURE(typeInto(scene, QStringLiteral("quantityField"), QStringLiteral("2"), Qt::Key_Tab));
        scene.click(scene.find(QStringLiteral("quantityPlus")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.toasts.isEmpty(); }, TestTime::limit(5000)));
        EXPECT_EQ(presenter.toasts, QStringList{POSTexts::text(QStringLiteral("exceeded_max_quantity"), {QStringLiteral("2")})});
        EXPECT_EQ(editor->property("quantityText").toString(), QStringLiteral("2"));
        scene.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TypedEntriesScreenshot, ::testing::Values("en", "ar"));

} // namespace
