/*
 * Drives the item list, its details, menus and dialogs in a real window, and checks or captures
 * what they show. The shared fixture stores an eight-item catalogue in the session's repository,
 * opens a sale with a customer, and wires the list so that a chosen item goes through addToCart
 * into the real cart controller. Tests load the list, then wait on its paging, its focus or the
 * cart before the next step, because searches and cart changes finish asynchronously. The
 * screenshot and keyboard suites run in English and Arabic, the remaining suite in English alone.
 */
#include "pos_v3/components/items/pos_item_list_controller.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/controllers/pos_cart_controller.h"

#include "app_model.h"
#include "in_memory_credential_store.h"
#include "pos_v3/models/cart_lines_extensions.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_session_fixture.h"
#include "support/scene_window.h"
#include "support/test_time.h"
#include "support/window_settling.h"
#include "controls/app_dialog_service.h"

using namespace POSSessionFixture;

namespace {

// The property is required, so the list has to be passed to show under the name "items".
const QString kScene = QStringLiteral(R"qml(
    required property POSItemListController items
    POSItemListWidget {
        anchors.fill: parent
        anchors.margins: 12
        list: items
    }
)qml");

const QString kDetailsScene = QStringLiteral(R"qml(
    required property ItemDetailsController itemDetails
    ItemDetailsWidget {
        anchors.fill: parent
        anchors.margins: 12
        details: window.itemDetails
    }
)qml");

// A catalogue of a pharmacy's items behind the real item list, choosing into the real cart.
class ItemListViews : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void SetUp() override
    {
        // The test parameter is a language code such as "ar". It is set before a test shows its
        // scene, so the scene is built with that language current.
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        const QStringList titles{QStringLiteral("Amoxicillin 500 mg capsules"), QStringLiteral("Aspirin 100 mg"),
                                 QStringLiteral("Ibuprofen 400 mg"), QStringLiteral("Paracetamol 500 mg"),
                                 QStringLiteral("Vitamin C effervescent"), QStringLiteral("Zinc 25 mg"),
                                 QStringLiteral("Omeprazole 20 mg"), QStringLiteral("Cetirizine 10 mg")};
        QList<POSItem> catalogue;
        for (int i = 0; i < titles.size(); ++i) {
            POSItem item(QStringLiteral("ITEM-%1").arg(i), titles[i]);
            item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
            item.priceListRate = 12.5 * (i + 1);
            // Items 0, 3 and 6 get no stock; the others get ten times their index, so item 1 has
            // 10 and item 7 has 70. A capture thus shows both cases.
            item.quantity = i % 3 == 0 ? 0 : 10 * i;
            item.defaultUOM = QStringLiteral("Box");
            item.maxAllowedDiscountPercent = 10;
            catalogue << item;
        }
        // Only the first item carries drug information, so the pharmacy details have to be opened
        // from that one.
        ItemDrugInfo info;
        info.arabicName = QStringLiteral("أموكسيسيلين ٥٠٠ مجم كبسول");
        info.manufacturingCompany = QStringLiteral("Nile Pharma");
        info.country1 = QStringLiteral("Egypt");
        info.shapeType = QStringLiteral("Capsule");
        info.genericName = QStringLiteral("Amoxicillin");
        info.manufacturingType = QStringLiteral("Local");
        info.contractingClassification = QStringLiteral("A");
        info.warnings = QStringLiteral("Not for penicillin allergy");
        info.refrigeratorClass = true;
        catalogue[0].drugInfo = info;
        // Bold text and a list stand beside a script and an image tag, so the details captures
        // show what the view makes of mixed markup.
        catalogue[0].description = QStringLiteral("<p><b>Amoxicillin</b> 500 mg, 16 capsules.</p><ul><li>Take every 8 hours</li>"
                                                  "<li>Finish the course</li></ul><script>alert(1)</script>"
                                                  "<img src=\"http://images.example/a.png\">");
        // Blocks until the items are stored, so that the first page a test asks for can already
        // hold all eight.
        await(await(till.manager->databaseController().getPOSItemRepository())->saveItems(catalogue));
        // The profile is applied first, then the state, which is built from the shared profile
        // data and this sale's own payment lines; the customer comes last.
        const POSCustomerTransactionPtr &sale = till.session->currentTransaction();
        sale->initFromProfile(till.session->profileData());
        sale->setState(std::make_shared<POSMasterDataLoadedState>(till.session->sharedProfileData(), sale->paymentLines()));
        till.session->currentTransaction()->setCustomer(customer(QStringLiteral("C-1"), QStringLiteral("Ali")));
    }
    // The current language belongs to a shared instance that outlives the test, so it is put back
    // for whatever runs next.
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    // The text as the search field hands it on; answers once the typing pause has searched it and
    // its first page is in, so no pause is left to search an older text after the test's next step.
    [[nodiscard]] bool typedAndSearched(const QString &text)
    {
        list.setSearchText(text);
        return QTest::qWaitFor([&] {
            // Matching filters alone do not mean the results are in: the page may still be
            // loading, so the status is read afresh at each poll and both loading states keep the
            // wait going.
            const PagingController::Status status = list.paging()->status();
            // all_of is true for an empty list. Without the isEmpty check the wait could end
            // before the typing pause has set a filter.
            return !itemController.filters.isEmpty()
                && std::ranges::all_of(itemController.filters, [&](const Filter &filter) { return filter.value == text; })
                && status != PagingController::Status::LoadingFirstPage && status != PagingController::Status::LoadingNextPage;
        }, TestTime::limit(5000));
    }

    // Built against the cart controller; the sales controller's addOrReplaceItem takes this place.
    QCoro::Task<bool> addToCart(SearchItemResult result)
    {
        const auto &lines = till.session->currentTransaction()->cart()->lines();
        // The id is copied now because result is moved into the cart call below and must not be
        // read after that.
        const QString code = result.item.id.value_or(QString());
        const double before = CartLinesExtensions::totalItemQty(lines, code);
        co_await cart.addOrReplaceItem(std::move(result));
        // Quantities are compared rather than line counts, so going from 1 to 2 on an existing
        // line counts as added. The lines are fetched again after the suspension instead of being
        // read through the earlier reference.
        co_return CartLinesExtensions::totalItemQty(till.session->currentTransaction()->cart()->lines(), code) > before;
    }

    // Members are built in this order and destroyed in reverse. The controllers take the session,
    // model and presenter declared above them, and the list takes the item controller, so
    // reordering would hand out objects not yet built.
    Till till;
    AppModel appModel{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter presenter;
    POSCartController cart{till.session, appModel, presenter, [] { return true; }};
    POSItemController itemController{appModel, makeLogger(QStringLiteral("Sales")), till.session,
                                      UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }), [] { return false; }};
    // The callback captures the fixture and reaches the cart through it; being declared last, the
    // list is destroyed before the cart.
    POSItemListController list{itemController, till.session, presenter, POSItemListController::ItemListMode::fullViewMode,
                               QStringLiteral("Sales"), [this](SearchItemResult result) { return addToCart(std::move(result)); }};
};

// A type of its own lets the captures be instantiated for their own languages without running the
// base suite's tests again.
class ItemListViewsScreenshot : public ItemListViews
{
};

} // namespace

TEST_P(ItemListViewsScreenshot, GridWithSearchResultsInBothShapes)
{
    SceneWindow scene;
    ASSERT_NE(scene.show(kScene, QSize(1100, 700), {{QStringLiteral("items"), QVariant::fromValue(&list)}}), nullptr);
    list.paging()->refresh();
    scene.capture(QStringLiteral("item_grid_landscape"));
    // Two titles contain this text, ITEM-0 and ITEM-3. Waiting for the search keeps the next
    // capture from showing a page still loading.
    ASSERT_TRUE(typedAndSearched(QStringLiteral("500 mg")));
    // Taller than wide now, in the same window, so the portrait capture keeps the search made in
    // landscape.
    scene.window()->resize(520, 900);
    scene.capture(QStringLiteral("item_grid_search_portrait"));
    scene.close();
}

TEST_P(ItemListViewsScreenshot, DetailsOfADrugMenuAndAlternatives)
{
    // Set before the details are requested; it is the same cart whose isReplacing is waited on
    // further down.
    list.setCartController(&cart);
    list.paging()->refresh();
    // The details and the menu are both asked for by row, so row 0 has to be loaded first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.paging()->rowCount() > 0; }, TestTime::limit(5000)));
    ItemDetailsController *details = list.detailsFor(0);
    ASSERT_NE(details, nullptr);
    SceneWindow scene;
    ASSERT_NE(scene.show(kDetailsScene, QSize(1100, 760), {{QStringLiteral("itemDetails"), QVariant::fromValue(details)}}), nullptr);
    scene.capture(QStringLiteral("item_details_landscape"));
    details->showPharmacyDetails();
    scene.capture(QStringLiteral("item_pharmacy_details_landscape"));
    // The pharmacy details are closed before the menu opens, so the next capture does not show one
    // on top of the other.
    AppDialogService::current()->closeTopmost();
    list.openItemMenu(0);
    scene.capture(QStringLiteral("item_menu_landscape"));
    // Looked up by object name rather than by its text, which keeps the step independent of the
    // language under test.
    QQuickItem *equivalent = scene.window()->findChild<QQuickItem *>(QStringLiteral("selectEquivalent"));
    ASSERT_NE(equivalent, nullptr);
    scene.click(equivalent);
    scene.capture(QStringLiteral("item_alternatives_landscape"));
    AppDialogService::current()->closeTopmost();
    // Replacing does not have to end in the moment the dialog closes, so the test lets the cart
    // leave that state before it goes on to the portrait details.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cart.isReplacing(); }, TestTime::limit(5000)));
    scene.window()->resize(520, 1000);
    // The sheet opens as a dialog over the scene, which is why closeTopmost has to follow its
    // capture.
    details->showSheet();
    scene.capture(QStringLiteral("item_details_portrait"));
    AppDialogService::current()->closeTopmost();
    scene.close();
}

TEST_P(ItemListViewsScreenshot, TableAdvancedFilterAndScanner)
{
    SceneWindow scene;
    ASSERT_NE(scene.show(kScene, QSize(1280, 720), {{QStringLiteral("items"), QVariant::fromValue(&list)}}), nullptr);
    list.setListView(true);
    list.paging()->refresh();
    scene.capture(QStringLiteral("item_table_landscape"));
    list.openAdvancedSearch();
    scene.capture(QStringLiteral("item_advanced_search_landscape"));
    AppDialogService::current()->closeTopmost();
    // Lets the window come to rest after the dialog closes, before the window itself is closed.
    ASSERT_TRUE(WindowSettling::settle(*scene.window()));
    scene.close();

    // The list outlives the first window, so its table setting would otherwise carry over into the
    // portrait one.
    list.setListView(false);
    SceneWindow portrait;
    ASSERT_NE(portrait.show(kScene, QSize(520, 900), {{QStringLiteral("items"), QVariant::fromValue(&list)}}), nullptr);
    list.openAdvancedSearch();
    portrait.capture(QStringLiteral("item_advanced_search_portrait"));
    AppDialogService::current()->closeTopmost();
    ASSERT_TRUE(WindowSettling::settle(*portrait.window()));
    list.openScanner();
    portrait.capture(QStringLiteral("item_scan_sheet_portrait"));
    AppDialogService::current()->closeTopmost();
    ASSERT_TRUE(WindowSettling::settle(*portrait.window()));
    portrait.close();
}

TEST_P(ItemListViews, KeysAloneSearchAndAddAnItem)
{
    SceneWindow scene;
    QQuickWindow *window = scene.show(kScene, QSize(1100, 700), {{QStringLiteral("items"), QVariant::fromValue(&list)}});
    ASSERT_NE(window, nullptr);
    list.paging()->refresh();
    // Focus can arrive some time after the window is shown. Nothing is clicked here, so the search
    // field has to get the keyboard by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() != nullptr; }, TestTime::limit(5000)));
    EXPECT_EQ(window->activeFocusItem()->objectName(), QStringLiteral("itemSearchField"));
    scene.type(QStringLiteral("Aspi"));
    // "Aspi" fits one title, so the count falls from 8 to 1; the wait covers the typing pause as
    // well as the load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.paging()->rowCount() == 1; }, TestTime::limit(3000)));
    QTest::keyClick(window, Qt::Key_Down);
    // The grid hands its focus on to the current cell once that cell is built.
    const auto focusInGrid = [window] {
        // The focused item may be a cell deep inside the grid, so its parents are climbed until
        // the grid is met or the root's null parent ends the loop.
        for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem()) {
            if (item->objectName() == QStringLiteral("itemGrid"))
                return true;
        }
        return false;
    };
    // Return is sent only after this wait, since until the focus has moved the key would go to
    // whatever held it before.
    EXPECT_TRUE(QTest::qWaitFor(focusInGrid, TestTime::limit(5000)));
    QTest::keyClick(window, Qt::Key_Return);
    // The item is added by a coroutine, so the line can appear some time after the key press.
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.session->currentTransaction()->cart()->lines().size() == 1; }, TestTime::limit(5000)));
    EXPECT_EQ(till.session->currentTransaction()->cart()->lines()[0]->id, QStringLiteral("ITEM-1"));
    scene.close();
}

namespace {

// The list's keyboard: the card or row that holds it, by the title it shows.
class ItemListKeyboard : public ItemListViews
{
protected:
    // Climbs from the focused item to the nearest one with an "entry" property and returns that
    // entry's title. Asking for a property an item lacks gives an invalid value, which keeps the
    // climb going; with no entry on the way the result is empty.
    [[nodiscard]] static QString focusedEntry(const QQuickWindow &window)
    {
        for (const QQuickItem *item = window.activeFocusItem(); item; item = item->parentItem()) {
            const QVariant entry = item->property("entry");
            if (entry.isValid())
                return entry.value<QVariantMap>().value(QStringLiteral("title")).toString();
        }
        return {};
    }
    [[nodiscard]] static QString focusedName(const QQuickWindow &window)
    {
        // No item may hold the focus, for instance while a window is coming up, so null gets a
        // readable name for the failure messages.
        const QQuickItem *focused = window.activeFocusItem();
        return focused ? focused->objectName() : QStringLiteral("nothing");
    }
    [[nodiscard]] double aspirins() const
    {
        return CartLinesExtensions::totalItemQty(till.session->currentTransaction()->cart()->lines(), QStringLiteral("ITEM-1"));
    }
};

} // namespace

// A search that fills the list anew destroys the card that held the keyboard: the keyboard stays
// in the list and goes to the first of the new cards, where Enter chooses it and Tab goes on. One
// that finds nothing keeps it in the empty list, from which Up goes back to the search field.
TEST_P(ItemListKeyboard, ASearchUnderTheKeyboardsCardStartsTheKeyboardAtTheFirstNewCard)
{
    // Both views share one list and one cart within a test. The grid pass leaves an aspirin
    // behind, so the table pass goes from 1 to 2, and the checks compare with `before` instead of
    // a fixed number.
    for (const bool table : {false, true}) {
        SCOPED_TRACE(table ? "table" : "grid");
        const QString view = table ? QStringLiteral("itemTable") : QStringLiteral("itemGrid");
        list.setListView(table);
        // Drops the "zzzz" filter left by the grid pass; with it the table would stay empty and
        // the wait for eight rows would fail.
        list.filterItems(QString());
        SceneWindow scene;
        QQuickWindow *window = scene.show(kScene, QSize(1100, 700), {{QStringLiteral("items"), QVariant::fromValue(&list)}});
        ASSERT_NE(window, nullptr);
        // Both conditions matter: the Down keys need rows to move through and have to start from
        // the search field.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.paging()->rowCount() == 8 && focusedName(*window) == QStringLiteral("itemSearchField"); },
                                    TestTime::limit(5000)));
        // Down into the list, then on past its first card.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down})
            QTest::keyClick(window, key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !focusedEntry(*window).isEmpty(); }, TestTime::limit(5000))) << focusedName(*window).toStdString();
        // From the first card, the later move to the first new card would show nothing, so the
        // keyboard has to stand elsewhere.
        ASSERT_NE(focusedEntry(*window), QStringLiteral("Amoxicillin 500 mg capsules"));

        // What the typing pause runs once a search's text is in.
        list.filterItems(QStringLiteral("Aspirin"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusedEntry(*window) == QStringLiteral("Aspirin 100 mg"); }, TestTime::limit(5000)))
            << focusedName(*window).toStdString() << " holds the keyboard";
        scene.capture(table ? QStringLiteral("item_table_searched_under_keyboard") : QStringLiteral("item_grid_searched_under_keyboard"));
        const double before = aspirins();
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return aspirins() == before + 1; }, TestTime::limit(5000))) << aspirins();
        QTest::keyClick(window, Qt::Key_Tab);
        EXPECT_EQ(focusedName(*window), QStringLiteral("itemSearchField"));

        QTest::keyClick(window, Qt::Key_Down);
        ASSERT_EQ(focusedEntry(*window), QStringLiteral("Aspirin 100 mg"));
        // Takes away the one card holding the keyboard with no new card to replace it.
        list.filterItems(QStringLiteral("zzzz"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.paging()->status() == PagingController::Status::NoItemsFound; }, TestTime::limit(5000)));
        // With no card left, the focus is on the view itself, so its own object name is expected.
        EXPECT_EQ(focusedName(*window), view);
        // Return has nothing to choose in an empty list, so the quantity must stay as it was.
        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_EQ(aspirins(), before + 1);
        QTest::keyClick(window, Qt::Key_Up);
        EXPECT_EQ(focusedName(*window), QStringLiteral("itemSearchField"));
        scene.close();
    }
}

// A search that finds nothing says so, an empty catalogue otherwise; the drug's Arabic name is not
// one of the fields the search reads, so it finds nothing either.
TEST_P(ItemListViews, ASearchThatFindsNothingSaysSo)
{
    SceneWindow scene;
    QQuickWindow *window = scene.show(kScene, QSize(1100, 700), {{QStringLiteral("items"), QVariant::fromValue(&list)}});
    ASSERT_NE(window, nullptr);
    // What the list says over its results; empty while it says nothing.
    const auto said = [window] {
        const QQuickItem *message = window->findChild<QQuickItem *>(QStringLiteral("noResults"));
        return message && message->isVisible() ? message->property("text").toString() : QString();
    };
    list.paging()->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.paging()->rowCount() == 8; }, TestTime::limit(5000)));
    EXPECT_EQ(said(), QString());

    // The second text is the first word of the Arabic name stored for ITEM-0.
    for (const QString &text : {QStringLiteral("zzzz"), QStringLiteral("أموكسيسيلين")}) {
        ASSERT_TRUE(typedAndSearched(text)) << text.toStdString();
        EXPECT_EQ(said(), AppLocalizations::text(QStringLiteral("no_results"))) << text.toStdString();
    }
    // Written in lower case although the title has a capital, so the match must ignore case. One
    // row is back and the message has to go.
    ASSERT_TRUE(typedAndSearched(QStringLiteral("amoxicillin")));
    EXPECT_EQ(list.paging()->rowCount(), 1);
    EXPECT_EQ(said(), QString());
    scene.close();
}

TEST_P(ItemListViewsScreenshot, ASearchThatFindsNothing)
{
    SceneWindow scene;
    ASSERT_NE(scene.show(kScene, QSize(1100, 700), {{QStringLiteral("items"), QVariant::fromValue(&list)}}), nullptr);
    ASSERT_TRUE(typedAndSearched(QStringLiteral("باراسيتامول")));
    // typedAndSearched ends on any status that is not loading, so the empty result is confirmed
    // before the capture.
    ASSERT_EQ(list.paging()->status(), PagingController::Status::NoItemsFound);
    scene.capture(QStringLiteral("item_grid_no_results"));
    scene.close();
}

INSTANTIATE_TEST_SUITE_P(Languages, ItemListViewsScreenshot, ::testing::Values("en", "ar"));
// These tests check keys and messages rather than looks, and run once, in English.
INSTANTIATE_TEST_SUITE_P(Languages, ItemListViews, ::testing::Values("en"));
INSTANTIATE_TEST_SUITE_P(Languages, ItemListKeyboard, ::testing::Values("en", "ar"));
