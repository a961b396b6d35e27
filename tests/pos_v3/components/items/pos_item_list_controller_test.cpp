#include "pos_v3/components/items/pos_item_list_controller.h"
#include "pos_v3/controllers/pos_transactions_state.h"

#include "app_model.h"
#include "in_memory_credential_store.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/database/sql_connection.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_session_fixture.h"
#include "support/test_time.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace POSSessionFixture;

namespace {

POSProfileData groupedProfile()
{
    POSProfileData data = profileData();
    data.itemGroups = {LocalizedObject(QStringLiteral("G-DRUGS"), QStringLiteral("Drugs"))};
    return data;
}

// 13 stored items of the profile's group, the first with a barcode, searched through the real store.
class POSItemListControllerTest : public CleanPreferences
{
protected:
    void SetUp() override
    {
        CleanPreferences::SetUp();
        useEnglish();
        QList<POSItem> items;
        for (int i = 0; i < 13; ++i) {
            POSItem item(QStringLiteral("ITEM-%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Tablet %1").arg(i));
            item.itemGroup = LocalizedObject(QStringLiteral("G-DRUGS"), QStringLiteral("Drugs"));
            item.priceListRate = 10 + i;
            item.quantity = i;
            item.defaultUOM = QStringLiteral("Box");
            items << item;
        }
        items[0].title = QStringLiteral("Aspirin 100 mg");
        items[0].barcodes = {QStringLiteral("6221234567890")};
        await(await(till.manager->databaseController().getPOSItemRepository())->saveItems(items));
        const POSCustomerTransactionPtr &sale = till.session->currentTransaction();
        sale->initFromProfile(till.session->profileData());
        sale->setState(std::make_shared<POSMasterDataLoadedState>(till.session->sharedProfileData(), sale->paymentLines()));
    }

    std::unique_ptr<POSItemListController> list(POSItemListController::ItemListMode mode)
    {
        auto result = std::make_unique<POSItemListController>(items, till.session, presenter, mode, QStringLiteral("Sales"),
                                                              [this](SearchItemResult chosen) -> QCoro::Task<bool> {
                                                                  this->chosen << chosen.item.id.value_or(QString());
                                                                  co_return accept;
                                                              });
        result->setOnPageLoaded([this](const QList<SearchItemResult> &, int offset) { offsets << offset; });
        return result;
    }

    // Waits until the paging controller has settled on what it shows.
    void settle(PagingController &paging)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return paging.status() != PagingController::Status::LoadingFirstPage
                && paging.status() != PagingController::Status::LoadingNextPage;
        }, TestTime::limit(5000)));
    }

    Till till{groupedProfile()};
    AppModel appModel{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter presenter;
    POSItemController items{appModel, makeLogger(QStringLiteral("Sales")), till.session,
                          UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }), [] { return false; }};
    QStringList chosen;
    QList<int> offsets;
    bool accept = true;
};

} // namespace

TEST_F(POSItemListControllerTest, PagesAreAskedByOffsetUntilAShortPageOrTheLimitedFirstPage)
{
    auto full = list(POSItemListController::ItemListMode::fullViewMode);
    full->paging()->refresh();
    settle(*full->paging());
    EXPECT_EQ(full->paging()->rowCount(), 12);
    full->paging()->loadMore();
    settle(*full->paging());
    EXPECT_EQ(full->paging()->rowCount(), 13);
    EXPECT_EQ(full->paging()->status(), PagingController::Status::Completed);
    EXPECT_EQ(offsets, (QList<int>{0, 12}));

    auto limited = list(POSItemListController::ItemListMode::limitedMode);
    limited->paging()->refresh();
    settle(*limited->paging());
    EXPECT_EQ(limited->paging()->rowCount(), 6);
    EXPECT_EQ(limited->paging()->status(), PagingController::Status::Completed);
}

TEST_F(POSItemListControllerTest, TextSearchStartsAtFourCharactersAndEmptyShowsAll)
{
    auto view = list(POSItemListController::ItemListMode::fullViewMode);
    view->filterItems(QStringLiteral("Aspirin"));
    settle(*view->paging());
    ASSERT_EQ(view->paging()->rowCount(), 1);
    EXPECT_EQ(items.searchType, POSItemRepository::standardSearch);
    ASSERT_EQ(items.filters.size(), 7);
    EXPECT_EQ(items.filters[2].column, QStringLiteral("batchNumber"));
    EXPECT_EQ(items.filters[4].column, QStringLiteral("serialNumber"));

    view->filterItems(QStringLiteral("Tab"));
    EXPECT_EQ(view->paging()->rowCount(), 1);
    EXPECT_EQ(items.filters.size(), 7);

    view->filterItems(QString());
    settle(*view->paging());
    EXPECT_EQ(view->paging()->rowCount(), 12);
    EXPECT_TRUE(items.filters.isEmpty());
}

TEST_F(POSItemListControllerTest, TypingSearchesOnceAfterThePause)
{
    auto view = list(POSItemListController::ItemListMode::fullViewMode);
    for (const QString &text : {QStringLiteral("A"), QStringLiteral("As"), QStringLiteral("Asp"), QStringLiteral("Aspi")})
        view->setSearchText(text);
    EXPECT_TRUE(items.filters.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items.filters.isEmpty(); }, TestTime::limit(2000)));
    EXPECT_EQ(items.filters[0].value, QStringLiteral("Aspi"));
    view->clearSearch();
    EXPECT_FALSE(view->hasText());
    EXPECT_TRUE(items.filters.isEmpty());
}

// While the store builds its search index anew (as after an older version's store opened) the list
// says so, and a search it shows meanwhile may have missed items: it is made again once the index
// is complete.
TEST_F(POSItemListControllerTest, ASearchShownWhileTheCatalogueIsPreparedIsMadeAgainOnceItIsReady)
{
    const std::shared_ptr<POSDatabase> store = await(till.manager->databaseController().database());
    // Once what the catalogue's writes left is read and merged, the index starts reading every item
    // again, while another writer holds the store so that it cannot read any until it lets go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store->isCatchingUpItemSearchIndex() && !store->isMergingItemSearchIndex(); },
                                TestTime::limit(20000)));
    await(store->run([](SqlConnection &connection) {
        connection.execute(QStringLiteral("INSERT INTO vendora_item_folds_building (lastItemCode) VALUES (NULL)"));
    }));
    SqlConnection writer(store->path(), false);
    writer.execute(QStringLiteral("BEGIN IMMEDIATE"));
    store->catchUpItemSearchIndex();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->itemSearchIndexProgress() < 1; }, TestTime::limit(20000)));

    auto view = list(POSItemListController::ItemListMode::fullViewMode);
    view->loadLookups();
    view->filterItems(QStringLiteral("Tablet"));
    settle(*view->paging());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->catalogueNote().isEmpty(); }, TestTime::limit(5000)));
    EXPECT_EQ(view->catalogueNote(), POSTexts::text(QStringLiteral("catalogue_preparing"), {QStringLiteral("0%")}));
    EXPECT_EQ(offsets, QList<int>{0});

    writer.execute(QStringLiteral("ROLLBACK"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->catalogueNote().isEmpty() && offsets.size() == 2; }, TestTime::limit(20000)));
    settle(*view->paging());
    EXPECT_EQ(offsets, (QList<int>{0, 0}));
    EXPECT_EQ(view->paging()->rowCount(), 12);
}

TEST_F(POSItemListControllerTest, TheAdvancedSearchSendsTheGroupsIdNotItsTitle)
{
    const auto lookups = await(till.manager->databaseController().getLookupsRepository());
    await(lookups->saveItemGroups({LocalizedObject(QStringLiteral("G-DRUGS"), QStringLiteral("Drugs"))}));
    auto view = list(POSItemListController::ItemListMode::fullViewMode);
    await(view->loadItemGroups());
    EXPECT_EQ(view->itemGroupTitles(), QStringList{QStringLiteral("Drugs")});
    view->advancedSearch({{QStringLiteral("id"), QString()}, {QStringLiteral("title"), QStringLiteral("tablet 1")},
                          {QStringLiteral("itemGroupId"), QStringLiteral("Drugs")}});
    settle(*view->paging());
    EXPECT_EQ(items.searchType, POSItemRepository::advancedSearch);
    EXPECT_EQ(items.filters[2].value, QStringLiteral("G-DRUGS"));
    EXPECT_EQ(view->paging()->rowCount(), 4); // Tablet 1, 10, 11, 12
}

TEST_F(POSItemListControllerTest, AScanIsTrimmedAndLeavesTheAddedToastToTheCart)
{
    auto view = list(POSItemListController::ItemListMode::fullViewMode);
    EXPECT_FALSE(await(view->scan(QStringLiteral("0000"))));
    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("Item not found: 0000")});
    EXPECT_TRUE(chosen.isEmpty());

    presenter.toasts.clear();
    EXPECT_TRUE(await(view->scan(QStringLiteral("  6221234567890 \n"))));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("ITEM-00")});
    EXPECT_TRUE(presenter.toasts.isEmpty());

    accept = false;
    EXPECT_FALSE(await(view->scan(QStringLiteral("6221234567890"))));
    EXPECT_EQ(chosen.size(), 2);
    EXPECT_TRUE(presenter.toasts.isEmpty());
}

TEST_F(POSItemListControllerTest, AlternativesNarrowToAPriceRangeAndComeBackWhenToIsCleared)
{
    QList<POSItem> candidates;
    for (const double price : {4.99, 5.0, 7.5, 10.0, 10.01}) {
        POSItem item(QStringLiteral("P-%1").arg(price), QStringLiteral("Priced %1").arg(price));
        item.priceListRate = price;
        candidates << item;
    }
    POSAlternativesController alternatives(candidates, QStringLiteral("EGP"), items);
    const auto prices = [&alternatives] {
        QList<double> result;
        for (const POSItem &item : alternatives.shown())
            result << item.priceListRate;
        return result;
    };
    alternatives.search(QStringLiteral("5"), QStringLiteral("10"));
    EXPECT_EQ(prices(), (QList<double>{5.0, 7.5, 10.0}));
    alternatives.search(QStringLiteral("x"), QStringLiteral("6"));
    EXPECT_EQ(prices(), (QList<double>{5.0, 7.5, 10.0}));
    alternatives.toEdited(QString());
    EXPECT_EQ(prices().size(), 5);
    EXPECT_EQ(alternatives.rows().at(3).toMap().value(QStringLiteral("priceText")), QStringLiteral("10.00 EGP"));
}

TEST_F(POSItemListControllerTest, TheItemMenuIsEmptyBeforeTheSaleLoadsAndLeavesReplacementModeWithNothingChosen)
{
    POSCartController cart{till.session, appModel, presenter, [] { return true; }};
    auto grid = list(POSItemListController::ItemListMode::fullViewMode);
    grid->setCartController(&cart);
    grid->paging()->refresh();
    settle(*grid->paging());
    std::unique_ptr<POSItemMenuController> menu(grid->menuFor(0));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isLoaded());
    EXPECT_FALSE(menu->showRemoveItem());
    await(menu->selectAlternativeOrEquivalent());
    EXPECT_FALSE(cart.isReplacing());

    till.session->currentTransaction()->setState(std::make_shared<POSTransactionsInitialState>());
    std::unique_ptr<POSItemMenuController> early(grid->menuFor(0));
    EXPECT_FALSE(early->isLoaded());
}

TEST_F(POSItemListControllerTest, TheAdvancedFormAppliesItsSevenFieldsInOrderAndTheClearIconDropsThem)
{
    auto grid = list(POSItemListController::ItemListMode::fullViewMode);
    std::unique_ptr<GenericFilterScreenState> form(grid->advancedSearchForm());
    form->setText(QStringLiteral("serialNumber"), QStringLiteral("SN-1"));
    form->onDone();
    EXPECT_EQ(items.searchType, POSItemRepository::advancedSearch);
    QStringList columns;
    for (const Filter &filter : items.filters)
        columns << filter.column;
    EXPECT_EQ(columns, (QStringList{QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("batchNumber"), QStringLiteral("itemGroupId"),
                                    QStringLiteral("serialNumber"), QStringLiteral("description"), QStringLiteral("drugActiveIngredient")}));
    EXPECT_EQ(items.filters[4].value, QStringLiteral("SN-1"));

    // A form cleared and left without applying keeps what was applied.
    std::unique_ptr<GenericFilterScreenState> again(grid->advancedSearchForm());
    again->clearAll();
    again.reset();
    std::unique_ptr<GenericFilterScreenState> third(grid->advancedSearchForm());
    EXPECT_EQ(third->fields().at(4).toMap().value(QStringLiteral("value")), QStringLiteral("SN-1"));

    grid->setSearchText(QStringLiteral("Aspirin"));
    grid->clearFilters();
    EXPECT_EQ(items.searchType, POSItemRepository::standardSearch);
    EXPECT_TRUE(items.filters.isEmpty());
    EXPECT_TRUE(items.advancedFilterValues.empty());
    EXPECT_TRUE(grid->searchText().isEmpty());
}

TEST_F(POSItemListControllerTest, TheScannerStaysClosedOfflineUnderForcedOnlineMode)
{
    auto grid = list(POSItemListController::ItemListMode::fullViewMode);
    grid->setForceOnline(true);
    QSignalSpy opening(grid.get(), &POSItemListController::scannerOpening);
    grid->openScanner();
    EXPECT_EQ(presenter.noInternetPopups.size(), 1u);
    EXPECT_EQ(opening.count(), 0);
    grid->setForceOnline(false);
    grid->openScanner();
    EXPECT_EQ(opening.count(), 1);
}

TEST_F(POSItemListControllerTest, ATextTheStoreRefusesIsToldAndLeavesTheListEmpty)
{
    auto view = list(POSItemListController::ItemListMode::fullViewMode);
    view->filterItems(QString(300, QLatin1Char('a')));
    settle(*view->paging());
    EXPECT_EQ(view->paging()->rowCount(), 0);
    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("The search text is too long: at most 256 characters.")});

    presenter.toasts.clear();
    EXPECT_FALSE(await(view->scan(QString(300, QLatin1Char('7')))));
    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("Item not found: ") + QString(256, QLatin1Char('7'))});
}
