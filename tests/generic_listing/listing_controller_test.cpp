/*
 * Checks the controller that loads a listing's metadata, sends search, filter and sort values, and
 * gathers pages into one list. One group of tests runs it through the real clients against the
 * demo service and reads the recorded queries. Another uses a scripted client whose answers are
 * released by hand, which makes the order of answers exact. Filter plugins are also tried without
 * a controller. A controller has to be initialised before it can load items, and tests wait for it
 * to settle before they look at its list.
 */
#include "generic_listing/listing_controller.h"

#include "app_model.h"
#include "call_failures.h"
#include "demo_listings.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/demo_session.h"
#include "support/fake_policy_presenter.h"
#include "support/fake_service_test.h"
#include "support/test_time.h"

#include <QCoroFuture>
#include <QPromise>
#include <QTest>

#include <memory>

namespace {

// A filter with no lookups and no initial selection; tests add what their case needs.
ListingFilterOutputModel filterOf(const QString &type, const QString &id)
{
    ListingFilterOutputModel filter;
    filter.type = type;
    filter.id = id;
    filter.title = id.toUpper();
    return filter;
}

UnauthorizedHandler policyOver(FakePolicyPresenter &presenter)
{
    // The coroutine given here does nothing, so the handler's effects in these tests are limited
    // to what the presenter records.
    return UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; });
}

// The listing as the demo service answers it, through the real clients.
class ListingControllerTest : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        signInToDemoListings(model, service);
    }

    // Each controller gets its own clients, but they share the fixture's model and presenter,
    // which outlive the controllers held as locals in the tests.
    std::unique_ptr<ListingController> make(const QString &listing = QStringLiteral("customers"))
    {
        return std::make_unique<ListingController>(
            std::make_shared<DefaultListingClient>(makeLogger(QStringLiteral("test")), model, listing),
            std::make_shared<DefaultListingMetaDataClient>(makeLogger(QStringLiteral("test")), model, listing), policyOver(presenter));
    }

    // Initialises and waits until the first page has been shown or the listing failed.
    void start(ListingController &controller, QVariantMap initial = {})
    {
        await(controller.initialize(std::move(initial)));
        waitUntilSettled(controller);
    }

    // Flags that are down do not prove that a load has ended, since they may not have gone up yet,
    // so the state must also have reached LoadedItems or Error. A failed ASSERT here leaves only
    // this function; the calling test goes on.
    static void waitUntilSettled(ListingController &controller)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !controller.isLoading() && !controller.isLoadingMore()
                && (controller.state() == ListingController::StateKind::LoadedItems
                    || controller.state() == ListingController::StateKind::Error);
        }, TestTime::limit(5000)));
    }

    static QStringList ids(const ListingController &controller)
    {
        QStringList list;
        for (const auto &item : controller.items()->items())
            list << item.id.value_or(QString());
        return list;
    }

    // Reads a key from the latest list request, joining repeated values with commas:
    // customer_group=wholesale&customer_group=retail gives "wholesale,retail". A key that was not
    // sent reads as empty, the same as one sent without text. At least one request must have been
    // made.
    QString lastQuery(const QString &key)
    {
        const auto request = service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/listing/customers")).back();
        QStringList values;
        const auto [first, last] = request.params.equal_range(key);
        for (auto it = first; it != last; ++it)
            values << it->second;
        return values.join(QLatin1Char(','));
    }

    AppModel model{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter presenter;
};

// Answers each request only when the test says so, in whatever order it likes.
class ScriptedClient : public ListingBaseClient, public ListingMetaDataBaseClient
{
public:
    // One request that has been made and not yet answered, with the parameters it carried. The
    // promise is shared between the suspended getList call and the test that completes it.
    struct Pending
    {
        ListingParams params;
        std::shared_ptr<QPromise<ApiResult<ListingItemsOutputModel>>> answer;
    };

    // Gives the metadata a search key, so text typed into the search has a parameter to travel in.
    // Tests may replace metaData before initialising.
    ScriptedClient() { metaData.search = TitledItem{QStringLiteral("q"), QStringLiteral("Search")}; }

    QCoro::Task<ApiResult<ListingMetaDataOutputModel>> getMetaData() const override
    {
        co_return ApiResult<ListingMetaDataOutputModel>::success(metaData);
    }

    // Page size and offset are ignored, since the test decides what each answer holds. The request
    // is queued before the coroutine first suspends, so a test can find it in `pending` straight
    // after the call.
    QCoro::Task<ApiResult<ListingItemsOutputModel>> getList(int, ListingParams params, int) const override
    {
        auto answer = std::make_shared<QPromise<ApiResult<ListingItemsOutputModel>>>();
        answer->start();
        pending.push_back({params, answer});
        co_return co_await answer->future();
    }

    // Completes one request with a page of bare ids. The waiting coroutine resumes through the
    // event loop, which is why tests follow this with QTest::qWait(0) before they check the
    // controller.
    static void answer(const Pending &request, const QStringList &ids)
    {
        ListingItemsOutputModel page;
        // Set even when no ids are given, so that the page reads as empty and not as one without
        // items.
        page.items = QList<ListingItemOutputModel>{};
        for (const QString &id : ids)
            page.items->append({id, std::nullopt, std::nullopt});
        request.answer->addResult(ApiResult<ListingItemsOutputModel>::success(page));
        request.answer->finish();
    }

    ListingMetaDataOutputModel metaData;
    // Mutable because getList is const in the interface yet has to record the request.
    mutable std::vector<Pending> pending;
};

} // namespace

TEST_F(ListingControllerTest, PagesAppendUntilAShortPageEndsTheList)
{
    // The 65 customers load as 30, 60 and 65. After each page more is expected while the count
    // divides evenly by 30; 65 leaves 5, so the list ends there.
    auto controller = make();
    start(*controller);
    EXPECT_EQ(ids(*controller).size(), 30);
    EXPECT_TRUE(controller->hasMore());

    controller->onLastRowBuilt();
    EXPECT_TRUE(controller->isLoadingMore());
    controller->onLastRowBuilt(); // a second ask while one is on its way is ignored
    waitUntilSettled(*controller);
    EXPECT_EQ(ids(*controller).size(), 60);
    EXPECT_TRUE(controller->hasMore());

    await(controller->getMoreListingItems());
    EXPECT_EQ(ids(*controller).size(), DemoListings::customerCount);
    EXPECT_FALSE(controller->hasMore());
    EXPECT_EQ(ids(*controller).constLast(), QStringLiteral("CUST-0065"));
    const auto requests = service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/listing/customers"));
    // Three pages, three requests: the doubled ask above sent nothing of its own. The offset 60
    // equals the number of rows already held.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].query, QStringLiteral("count=30&offset=60"));

    // With the end reached, building the last row again must not start a load, or scrolling at the
    // bottom would keep asking.
    controller->onLastRowBuilt();
    EXPECT_FALSE(controller->isLoadingMore());
}

TEST_F(ListingControllerTest, AnEmptyFurtherPageKeepsTheItemsAndEndsTheList)
{
    auto controller = make();
    start(*controller, {{QStringLiteral("has_credit"), false}}); // 43 customers: 30, then 13
    await(controller->getMoreListingItems());
    EXPECT_EQ(ids(*controller).size(), 43);
    EXPECT_FALSE(controller->hasMore());

    // A new search starts over at offset 0 and keeps the filter, as the three queries show. Its
    // short page also resets hasMore for the new list.
    controller->search(QStringLiteral("Amal"));
    waitUntilSettled(*controller);
    EXPECT_EQ(lastQuery(QStringLiteral("q")), QStringLiteral("Amal"));
    EXPECT_EQ(lastQuery(QStringLiteral("has_credit")), QStringLiteral("false"));
    EXPECT_EQ(lastQuery(QStringLiteral("offset")), QStringLiteral("0"));
    EXPECT_FALSE(controller->hasMore());

    controller->search(QStringLiteral("nobody"));
    waitUntilSettled(*controller);
    EXPECT_TRUE(ids(*controller).isEmpty());
    // Finding nothing is a loaded, empty list and not an error.
    EXPECT_EQ(controller->state(), ListingController::StateKind::LoadedItems);
    EXPECT_TRUE(controller->hasMore()); // 0 mod 30 is 0, as the first page rule says

    // Clearing the search loads the list again without a search text.
    controller->search(QString());
    waitUntilSettled(*controller);
    EXPECT_EQ(lastQuery(QStringLiteral("q")), QString());
}

TEST_F(ListingControllerTest, EachFilterPluginSendsItsValue)
{
    auto controller = make();
    // One initial value for each filter kind, keyed by filter id and given in that filter's own
    // type: a list of ids, a date and time, a text and a bool.
    const QVariantMap initial{{QStringLiteral("customer_group"), QStringList{QStringLiteral("wholesale"), QStringLiteral("retail")}},
                              {QStringLiteral("since"), QDateTime(QDate(2024, 2, 1), QTime(0, 0), Qt::UTC)},
                              {QStringLiteral("pos_profile_id"), QStringLiteral("PROF-1")},
                              {QStringLiteral("has_credit"), true}};
    start(*controller, initial);
    EXPECT_EQ(lastQuery(QStringLiteral("customer_group")), QStringLiteral("wholesale,retail"));
    EXPECT_EQ(lastQuery(QStringLiteral("since")), QStringLiteral("2024-02-01T00:00:00.000Z"));
    EXPECT_EQ(lastQuery(QStringLiteral("pos_profile_id")), QStringLiteral("PROF-1"));
    EXPECT_EQ(lastQuery(QStringLiteral("has_credit")), QStringLiteral("true"));
    // Rows 33, 36, ... 63 (from 0): with credit, created since 1 February, in either group.
    EXPECT_EQ(ids(*controller).size(), 11);

    // Choosing a sort is followed by an explicit load here. Row 63 counted from 0 is CUST-0064,
    // the last of the eleven matches, so with the order reversed it comes first.
    controller->setSelectedSort(TitledItem{QStringLiteral("name_desc"), QStringLiteral("Z to A")});
    await(controller->getListingItems());
    EXPECT_EQ(lastQuery(QStringLiteral("sort")), QStringLiteral("name_desc"));
    EXPECT_EQ(ids(*controller).constFirst(), QStringLiteral("CUST-0064"));

    auto unfiltered = make();
    // An empty text and filters without any initial value do not narrow the list.
    start(*unfiltered, {{QStringLiteral("pos_profile_id"), QString()}});
    EXPECT_EQ(lastQuery(QStringLiteral("pos_profile_id")), QString());
    EXPECT_EQ(lastQuery(QStringLiteral("has_credit")), QString());
    EXPECT_EQ(lastQuery(QStringLiteral("customer_group")), QString());
}

TEST(ListingFilterPlugins, ControllersStartFromInitialValuesAndSendTheirTexts)
{
    ListingFilterOutputModel dropDown = filterOf(QStringLiteral("DropDown"), QStringLiteral("g"));
    dropDown.lookups = QList<LocalizedObject>{{QStringLiteral("1"), QStringLiteral("One")}, {QStringLiteral("2"), QStringLiteral("Two")}};
    dropDown.initialSelections = QStringList{QStringLiteral("2"), QStringLiteral("1")};
    const auto *plugin = filterPluginFor(QStringLiteral("DropDown"));
    EXPECT_EQ(plugin->getControllerValue(plugin->createController(dropDown, {})), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    // A given initial value takes the place of the metadata's selections "2" and "1". Of the two
    // ids asked for, "9" is not among the lookups and is dropped, which leaves "1".
    EXPECT_EQ(plugin->getControllerValue(plugin->createController(dropDown, QStringList{QStringLiteral("1"), QStringLiteral("9")})),
              QStringList{QStringLiteral("1")});
    // Selecting nothing gives no value at all instead of an empty list, so the filter can be left
    // out of the request.
    dropDown.initialSelections = QStringList{};
    EXPECT_FALSE(plugin->getControllerValue(plugin->createController(dropDown, {})));

    const ListingFilterOutputModel dateTime = filterOf(QStringLiteral("DateTime"), QStringLiteral("d"));
    const auto *dates = filterPluginFor(dateTime.type);
    // Built without a time zone, so the text has no trailing Z, unlike the UTC value in the test
    // above.
    EXPECT_EQ(dates->getControllerValue(dates->createController(dateTime, QDateTime(QDate(2024, 3, 5), QTime(14, 7)))),
              QStringList{QStringLiteral("2024-03-05T14:07:00.000")});
    EXPECT_FALSE(dates->getControllerValue(dates->createController(dateTime, {})));

    const ListingFilterOutputModel flag = filterOf(QStringLiteral("Flag"), QStringLiteral("f"));
    const auto *flags = filterPluginFor(flag.type);
    // False is a value that is sent; only a flag that was never set gives none. Testing the bool
    // for truth would confuse the two.
    EXPECT_EQ(flags->getControllerValue(flags->createController(flag, false)), QStringList{QStringLiteral("false")});
    EXPECT_FALSE(flags->getControllerValue(flags->createController(flag, {})));
    // The text "true" is not converted to a bool: an initial value of the wrong type is an error
    // of the caller.
    EXPECT_THROW((void)flags->createController(flag, QStringLiteral("true")), TypeException);

    // An unknown filter type gives a null plugin, which callers must check before using it.
    EXPECT_EQ(filterPluginFor(QStringLiteral("Slider")), nullptr);
    EXPECT_EQ(filterPlugins().size(), 4);
}

// The search puts "name" first with "typed". The branch filter follows, the Slider filter has no
// plugin and adds nothing, and the name filter then overwrites the text of the entry already
// there. The result is name, then branch, with "from filter" as the name.
TEST(ListingParamsOrder, SearchKeyEqualToAFilterCarriesTheFilterTextsAtTheSearchPlace)
{
    auto client = std::make_shared<ScriptedClient>();
    client->metaData.search = TitledItem{QStringLiteral("name"), QStringLiteral("Name")};
    client->metaData.filters = QList<ListingFilterOutputModel>{filterOf(QStringLiteral("Equality"), QStringLiteral("branch")),
                                                               filterOf(QStringLiteral("Slider"), QStringLiteral("size")),
                                                               filterOf(QStringLiteral("Equality"), QStringLiteral("name"))};
    FakePolicyPresenter presenter;
    ListingController controller(client, client, policyOver(presenter));
    // Set before initialising so that the first request already has a search text for the filter
    // to replace.
    controller.setSearchText(QStringLiteral("typed"));
    await(controller.initialize({{QStringLiteral("branch"), QStringLiteral("B1")}, {QStringLiteral("name"), QStringLiteral("from filter")}}));
    const ListingParams expected{{QStringLiteral("name"), {QStringLiteral("from filter")}}, {QStringLiteral("branch"), {QStringLiteral("B1")}}};
    // ListingParams keeps its order, so this comparison fails on a changed order as well as on a
    // changed value.
    EXPECT_EQ(controller.getListParams(), expected);
    ASSERT_EQ(client->pending.size(), 1u);
    EXPECT_EQ(client->pending[0].params, expected);
}

// Requests are numbered in `pending` as they are made: 0 the first load, 1 "old", 2 "new", 3 the
// further page and 4 "newest". The later of two requests is answered first, and the late answer
// must then change nothing.
TEST(ListingStaleAnswers, AnOlderSearchAnsweringLastNeverReplacesTheNewerList)
{
    auto client = std::make_shared<ScriptedClient>();
    FakePolicyPresenter presenter;
    ListingController controller(client, client, policyOver(presenter));
    await(controller.initialize({}));
    ASSERT_EQ(client->pending.size(), 1u);
    ScriptedClient::answer(client->pending[0], {QStringLiteral("all")});
    QTest::qWait(0);

    controller.search(QStringLiteral("old"));
    controller.search(QStringLiteral("new"));
    ASSERT_EQ(client->pending.size(), 3u);
    EXPECT_EQ(client->pending[2].params.constFirst().second, QStringList{QStringLiteral("new")});
    // The page is filled to pageSize so that the controller still expects more; with a short page,
    // onLastRowBuilt below would send no request 3.
    QStringList fullPage;
    for (int row = 1; row <= ListingController::pageSize; ++row)
        fullPage << QStringLiteral("new-%1").arg(row);
    ScriptedClient::answer(client->pending[2], fullPage);
    QTest::qWait(0);
    // The newer answer alone ends the loading, although the older request is still open.
    EXPECT_FALSE(controller.isLoading());
    ScriptedClient::answer(client->pending[1], {QStringLiteral("old-1"), QStringLiteral("old-2")});
    QTest::qWait(0);
    ASSERT_EQ(controller.items()->items().size(), ListingController::pageSize);
    EXPECT_EQ(controller.items()->items().constFirst().id, QStringLiteral("new-1"));

    // A further page asked before a new search is dropped as well.
    controller.onLastRowBuilt();
    controller.search(QStringLiteral("newest"));
    ASSERT_EQ(client->pending.size(), 5u);
    // The search is answered before the further page. If the late page were accepted, "more-1"
    // would be appended and the list would hold two rows.
    ScriptedClient::answer(client->pending[4], {QStringLiteral("newest-1")});
    ScriptedClient::answer(client->pending[3], {QStringLiteral("more-1")});
    QTest::qWait(0);
    ASSERT_EQ(controller.items()->items().size(), 1);
    EXPECT_EQ(controller.items()->items().constFirst().id, QStringLiteral("newest-1"));
    // The dropped page must not leave its loading flag up, or no further page could be asked for.
    EXPECT_FALSE(controller.isLoadingMore());
}

TEST_F(ListingControllerTest, FailuresEndInTheErrorStateWithTheirText)
{
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/listing/customers/metadata"),
                   QJsonObject{{QStringLiteral("errorMessage"), QStringLiteral("Listing is closed")}}, 500);
    auto controller = make();
    start(*controller);
    EXPECT_EQ(controller->state(), ListingController::StateKind::Error);
    EXPECT_EQ(controller->errorMessage(), QStringLiteral("Listing is closed"));
    // Without metadata the controller does not know which parameters to send, so no items are
    // requested. Asking for them directly is a misuse and throws std::logic_error.
    EXPECT_TRUE(service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/listing/customers")).empty());
    EXPECT_THROW(await(controller->getListingItems()), std::logic_error);

    // Puts the demo's own metadata answer back in place of the canned 500, so the same controller
    // can recover from Error.
    DemoListings::install(service);
    controller->reinitialize();
    waitUntilSettled(*controller);
    EXPECT_EQ(controller->state(), ListingController::StateKind::LoadedItems);

    // A failing further page also ends in Error, even though the first page had been loaded.
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/listing/customers"), {.status = 503, .delay = {}});
    await(controller->getMoreListingItems());
    EXPECT_EQ(controller->state(), ListingController::StateKind::Error);
    EXPECT_FALSE(controller->errorMessage().isEmpty());

    // Faults add up until cleared, so the 503 on the items is removed before the metadata call is
    // made to fail.
    service.clearFaults();
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/listing/customers/metadata"), {.status = std::nullopt, .delay = {}, .dropConnection = true});
    start(*controller);
    EXPECT_EQ(controller->state(), ListingController::StateKind::Error);
    // A lost connection brings no answer to take a text from. The message stays empty, and the
    // failure is shown through the presenter instead.
    EXPECT_EQ(controller->errorMessage(), QString());
    EXPECT_FALSE(presenter.showedNothing());
}
