/*
 * Exercises a customer picker's state, first against an in-memory page loader that records what it
 * is asked for, then against a customer controller whose form opens in a dialog service. Loads run
 * as coroutines, and their outcome is read after the Qt event loop has turned, so tests wait on a
 * condition before judging. The fixtures hold what both sides share: the recorded requests, the
 * sale, the connection flag and the presenter that collects pop-ups. Some commands reach the
 * picker through the event bus, so a state has to exist before the event is fired.
 */
#include "pos_v3/components/pos_customer_selector_state.h"

#include "app_model.h"
#include "configuration/service_configuration.h"
#include "controls/app_dialog_service.h"
#include "in_memory_credential_store.h"
#include "pos_v3/components/pos_customer_details_controller.h"
#include "pos_v3/controllers/pos_customer_controller.h"
#include "pos_v3/models/pos_transaction_type.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/managers/pos_customer_transaction.h"
#include "support/fake_policy_presenter.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/pos_session_fixture.h"
#include "support/test_time.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace POSSessionFixture;

namespace {

// Id and name both follow from the index: 21 gives "C-21" and "Customer 21". Each call makes a new
// object, so a test can rebuild a row's customer without holding the loaded one.
POSCustomerPtr numberedCustomer(int index)
{
    auto result = std::make_shared<POSCustomer>(QStringLiteral("C-%1").arg(index), QStringLiteral("Customer %1").arg(index), 0, 0);
    return result;
}

// A page of one customer, read once `store` has waited; `answered` counts the pages read and
// `handedOut` follows the customer read last.
QCoro::Task<QList<POSCustomerPtr>> slowPage(const Delay &store, int &answered, std::weak_ptr<POSCustomer> &handedOut)
{
    // The frame of this coroutine keeps only references to `store`, `answered` and `handedOut`, so
    // the caller's variables must outlive the wait.
    auto reading = store(std::chrono::milliseconds(1));
    // Everything below runs only once the delay has ended, so `answered` staying 0 means that the
    // page is still being read.
    co_await std::move(reading);
    const POSCustomerPtr customer = numberedCustomer(0);
    // A weak pointer does not keep the customer alive: it expires as soon as the returned list and
    // every copy of the pointer are gone.
    handedOut = customer;
    ++answered;
    co_return QList<POSCustomerPtr>{customer};
}

// A local store of `stored` customers, answered by pages as the customer controller does.
class POSCustomerSelectorStateTest : public ::testing::Test
{
protected:
    void SetUp() override { useEnglish(); }

    POSCustomerSelectorState::Options options()
    {
        POSCustomerSelectorState::Options result;
        // Search and filters come by value, so the coroutine owns its copies. It has no
        // `co_await`, so the page is complete when the call returns.
        result.loadCustomerPage = [this](int offset, QString search, CustomerFilters filters) -> QCoro::Task<QList<POSCustomerPtr>> {
            requests.push_back({offset, search, filters});
            QList<POSCustomerPtr> page;
            // The last page is cut at `stored`: with 45 customers, offset 40 gives indexes 40 to
            // 44. An offset at or past `stored` gives an empty page.
            for (int index = offset; index < std::min(stored, offset + 20); ++index)
                page << numberedCustomer(index);
            co_return page;
        };
        // The picker shares the fixture's sale, which outlives the states built in a test body. A
        // test may therefore set the customer on the sale directly.
        result.sale = &sale;
        // Read at each call, so a test can drop the connection after the state has been built.
        result.isOnline = [this] { return online; };
        result.requiresOnline = true;
        result.isLandscape = [] { return true; };
        return result;
    }

    void loadAll(POSCustomerSelectorState &state)
    {
        PagingController &paging = *state.pagingController();
        paging.refresh();
        // The rounds are bounded, so paging that never reported its end would show up as extra
        // offsets instead of hanging the test. Ten are more than the three pages that 45 customers
        // need.
        for (int round = 0; round < 10; ++round) {
            QTest::qWait(5);
            // Asking only when more is on offer leaves the decision to stop with the paging
            // controller, which is what the recorded offsets then show.
            if (paging.canFetchMore({}))
                paging.loadMore();
        }
    }

    struct Request
    {
        int offset;
        QString search;
        CustomerFilters filters;
    };
    // One entry for each page asked for, in order of asking. It also grows over several states in
    // one test unless it is cleared.
    std::vector<Request> requests;
    // The loader reads this at each call. The default of 45 makes two full pages and a short one
    // of five.
    int stored = 45;
    bool online = true;
    POSCustomerTransaction sale;
    FakePolicyPresenter presenter;
};

TEST_F(POSCustomerSelectorStateTest, PagesOfTwentyUntilAShortPage)
{
    // A page shorter than 20 ends the paging. 45 gives 20, 20 and 5; 39 gives 20 and 19. With 40
    // the second page is still full, so a third request at offset 40 is needed to find nothing
    // there.
    for (const auto &[count, offsets] : {std::pair{45, std::vector<int>{0, 20, 40}}, std::pair{40, std::vector<int>{0, 20, 40}},
                                         std::pair{39, std::vector<int>{0, 20}}}) {
        stored = count;
        // The record belongs to the fixture, so the offsets of the previous count would otherwise
        // be compared as well.
        requests.clear();
        POSCustomerSelectorState state(options(), presenter);
        loadAll(state);
        std::vector<int> asked;
        for (const Request &request : requests)
            asked.push_back(request.offset);
        EXPECT_EQ(asked, offsets) << count;
        EXPECT_EQ(state.pagingController()->rowCount(), count);
    }
}

TEST_F(POSCustomerSelectorStateTest, ReopeningEmptiesSearchAndFilterValuesButKeepsTheKeys)
{
    POSCustomerSelectorState state(options(), presenter);
    // No refresh is called here: applying the search has to start the load by itself.
    state.applySearch(QStringLiteral("Amal"), {{QStringLiteral("primaryPhone"), QStringLiteral("0501")}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.empty(); }, TestTime::limit(5000)));
    EXPECT_EQ(requests.back().search, QStringLiteral("Amal"));
    EXPECT_EQ(requests.back().filters, (CustomerFilters{{QStringLiteral("primaryPhone"), QStringLiteral("0501")}}));

    state.resetSearch();
    // The last request on record still carries "Amal", so an empty search text marks the arrival
    // of the load that the reset started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.back().search.isEmpty(); }, TestTime::limit(5000)));
    EXPECT_TRUE(state.searchText().isEmpty());
    // The filter's key stays with an empty value, so the field is still known although nothing is
    // filtered by it.
    EXPECT_EQ(state.filterValues(), (QVariantMap{{QStringLiteral("primaryPhone"), QString()}}));
    EXPECT_EQ(requests.back().offset, 0);
    EXPECT_EQ(requests.back().search, QString());
}

TEST_F(POSCustomerSelectorStateTest, TypedSearchStaysOutOfTheLog)
{
    // Installed before the state exists, so that the lines of the search fall within the capture.
    LogCapture log;
    POSCustomerSelectorState state(options(), presenter);
    state.applySearch(QStringLiteral("Amal Haddad"), {{QStringLiteral("primaryEmail"), QStringLiteral("amal@example.com")}});
    // Waiting for the line about the load comes first: without it, the checks for absent texts
    // below would also pass on an empty log.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("Offset = 0")); }, TestTime::limit(5000)));
    const QString logged = log.lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains(QStringLiteral("Offset = 0")));
    EXPECT_FALSE(logged.contains(QStringLiteral("Amal")));
    EXPECT_FALSE(logged.contains(QStringLiteral("amal@example.com")));
}

TEST_F(POSCustomerSelectorStateTest, ChoosingARowMakesItTheCustomerAndNothingChangesNothing)
{
    POSCustomerSelectorState state(options(), presenter);
    int selections = 0;
    QObject::connect(&state, &POSCustomerSelectorState::selected, [&] { ++selections; });
    loadAll(state);
    // An empty answer from the picker is reported as no change and leaves the sale without a
    // customer.
    EXPECT_FALSE(state.applySelection({}));
    EXPECT_FALSE(state.hasCustomer());
    // The entry is made from a newly built customer, so it matches the loaded row by content and
    // not by pointer. Index 21 lies in the second page, 20 to 39.
    EXPECT_TRUE(state.applySelection({POSCustomerSelectorState::entry(*numberedCustomer(21))}));
    EXPECT_EQ(state.customerTitle(), QStringLiteral("Customer 21"));
    // `applySelection` ran twice, but the empty answer emitted nothing, so one signal is counted.
    EXPECT_EQ(selections, 1);

    int clears = 0;
    QObject::connect(&state, &POSCustomerSelectorState::cleared, [&] { ++clears; });
    state.clearCustomer();
    EXPECT_FALSE(state.hasCustomer());
    EXPECT_EQ(clears, 1);
}

TEST_F(POSCustomerSelectorStateTest, OfflineWhileRequiredShowsThePopUpAndLoadsNothing)
{
    online = false;
    POSCustomerSelectorState state(options(), presenter);
    // `options()` requires a connection and `online` is false, so the event has to end in the
    // pop-up before the loader is reached.
    ServiceConfiguration::eventBus().fire(POSSelectCustomerEvent{});
    EXPECT_TRUE(QTest::qWaitFor([&] { return presenter.noInternetPopups.size() == 1u; }, TestTime::limit(5000)));
    EXPECT_TRUE(requests.empty());
}

// The picker goes with its screen while the store reads a page: the page, read afterwards, is
// kept by nothing of the gone picker.
TEST_F(POSCustomerSelectorStateTest, APageReadAfterThePickerWentIsKeptByNothing)
{
    ManualClock clock;
    const Delay store = clock.delay();
    int answered = 0;
    std::weak_ptr<POSCustomer> handedOut;
    POSCustomerSelectorState::Options slow = options();
    // This lambda is not a coroutine itself; it only hands the test's locals on to `slowPage`. The
    // running page therefore refers to those locals and not to the lambda, which may go together
    // with the picker.
    slow.loadCustomerPage = [&](int, QString, CustomerFilters) { return slowPage(store, answered, handedOut); };
    auto picker = std::make_unique<POSCustomerSelectorState>(std::move(slow), presenter);
    picker->applySearch(QStringLiteral("Amal"), {});
    // The order matters: the picker must be gone before the clock moves, so that the page is
    // answered with nobody left to receive it.
    picker.reset();
    clock.advance(std::chrono::milliseconds(1));
    // An empty weak pointer counts as expired from the start, so `answered == 1` is needed to
    // prove that a customer was really handed out and then released.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered == 1 && handedOut.expired(); }, TestTime::limit(5000)));
}

// The picker with a sales screen's customer controller, whose form opens in the dialog service.
class POSCustomerSelectorFormTest : public POSCustomerSelectorStateTest
{
protected:
    // Some tests end with a form still open. It is closed here, while the controller and the other
    // fixture members still exist.
    void TearDown() override { dialogs.surfaces()->closeDialogs(); }

    POSCustomerSelectorState::Options withForm(bool isSales = true)
    {
        POSCustomerSelectorState::Options result = options();
        result.customerController = &controller;
        result.isSales = isSales;
        // Replaces the fixed answer of `options()`. As `landscape` is read at each call, a test
        // can turn the screen under a living state.
        result.isLandscape = [this] { return landscape; };
        return result;
    }

    // The kind of the topmost dialog or sheet, and the form in it.
    std::pair<AppSurfaceModel::Kind, POSCustomerDetailsController *> openForm()
    {
        AppSurfaceModel &surfaces = *dialogs.surfaces();
        // The kind is only a filler when nothing is open; callers look at the pointer first.
        if (surfaces.rowCount() == 0)
            return {AppSurfaceModel::Kind::Dialog, nullptr};
        // Surfaces are stacked in row order, so the last row is the topmost one.
        const QModelIndex top = surfaces.index(surfaces.rowCount() - 1);
        // A missing key gives an invalid variant, which turns into an empty map and finally a null
        // object. A surface without a customer form therefore yields a null pointer too, the same
        // as no surface.
        const QVariantMap properties = surfaces.data(top, AppSurfaceModel::OptionsRole).toMap().value(QStringLiteral("properties")).toMap();
        return {surfaces.data(top, AppSurfaceModel::KindRole).value<AppSurfaceModel::Kind>(),
                qobject_cast<POSCustomerDetailsController *>(properties.value(QStringLiteral("controller")).value<QObject *>())};
    }

    AppDialogService dialogs{nullptr};
    AppModel model{std::make_shared<InMemoryCredentialStore>()};
    Till till;
    bool landscape = true;
    // Declared last because its initialiser uses `model` and `till`: members are built in order of
    // declaration and destroyed in reverse.
    POSCustomerController controller{model, till.session, POSTransactionType::sales,
                                     UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }), presenter,
                                     [this] { return online; }, [] { return false; }};
};

TEST_F(POSCustomerSelectorFormTest, CtrlNOpensTheNewCustomerFormEvenWhileTheAddButtonIsInertUnlessOfflineWhileRequired)
{
    POSCustomerSelectorState state(withForm(), presenter);
    // No lookups are stored, so the add button is inert.
    EXPECT_FALSE(state.isCreateCustomerEnabled());
    // One state serves both rounds, so the orientation has to be looked up when the form opens and
    // not when the state is built.
    for (const bool isLandscape : {true, false}) {
        landscape = isLandscape;
        ServiceConfiguration::eventBus().fire(POSCreateNewCustomerEvent{});
        ASSERT_TRUE(QTest::qWaitFor([&] { return openForm().second != nullptr; }, TestTime::limit(5000)));
        const auto [kind, form] = openForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(kind, isLandscape ? AppSurfaceModel::Kind::LandscapePopup : AppSurfaceModel::Kind::BottomSheet);
        EXPECT_FALSE(form->isDetailMode());
        dialogs.closeTopmost();
        // Without this wait the next round could find the closing form and take it for its own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return openForm().second == nullptr; }, TestTime::limit(5000)));
    }

    online = false;
    ServiceConfiguration::eventBus().fire(POSCreateNewCustomerEvent{});
    EXPECT_TRUE(QTest::qWaitFor([&] { return presenter.noInternetPopups.size() == 1u; }, TestTime::limit(5000)));
    // The pop-up takes the place of the form; the two do not appear together.
    EXPECT_EQ(openForm().second, nullptr);
}

TEST_F(POSCustomerSelectorFormTest, CtrlCShowsTheChosenCustomerWithItsOwnLookupsAndNothingWithoutOne)
{
    POSCustomerSelectorState state(withForm(), presenter);
    ServiceConfiguration::eventBus().fire(POSDetailsCustomerEvent{});
    // There is no condition to wait for when nothing should happen, so the event loop just gets a
    // short time in which a form could have opened.
    QTest::qWait(5);
    EXPECT_EQ(openForm().second, nullptr);

    // Details need no connection: each service checks it itself.
    online = false;
    // Set on the sale and not through the picker, so the event must look up the customer in the
    // sale when it is fired.
    sale.setCustomer(POSSessionFixture::customer(QStringLiteral("C-7"), QStringLiteral("Rana")));
    ServiceConfiguration::eventBus().fire(POSDetailsCustomerEvent{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return openForm().second != nullptr; }, TestTime::limit(5000)));
    const auto [kind, form] = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isDetailMode());
    EXPECT_EQ(form->customerName(), QStringLiteral("Rana"));
    // Each lookup offers exactly one item although none are stored, so the choice comes from the
    // customer shown.
    for (POSSelectorController *lookup : {form->customerGroup(), form->customerType(), form->territory()})
        EXPECT_EQ(lookup->items().size(), 1);
    EXPECT_EQ(form->customerGroup()->selectedItem().value(QStringLiteral("title")), QStringLiteral("Retail"));
    EXPECT_TRUE(presenter.noInternetPopups.empty());
}

TEST_F(POSCustomerSelectorFormTest, DetailsButtonInLandscapeAndOnReturnsAddButtonOnSales)
{
    // The add button follows `isSales` alone. The details button is missing only on a sale in
    // portrait; a return has it in both orientations.
    struct Case
    {
        bool isSales;
        bool landscape;
        bool details;
        bool add;
    } const cases[] = {
        {true, true, true, true},
        {true, false, false, true},
        {false, true, true, false},
        {false, false, true, false},
    };
    for (const Case &c : cases) {
        landscape = c.landscape;
        POSCustomerSelectorState state(withForm(c.isSales), presenter);
        EXPECT_EQ(state.hasDetailsButton(), c.details) << c.isSales << c.landscape;
        EXPECT_EQ(state.hasAddButton(), c.add) << c.isSales << c.landscape;
    }
}

TEST_F(POSCustomerSelectorFormTest, ARowsInformationOpensThatCustomersForm)
{
    POSCustomerSelectorState state(withForm(), presenter);
    loadAll(state);
    // No customer has been chosen for the sale, so the name in the form can come only from the
    // row's entry.
    state.showRowDetails(POSCustomerSelectorState::entry(*numberedCustomer(3)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openForm().second != nullptr; }, TestTime::limit(5000)));
    const auto [kind, form] = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isDetailMode());
    EXPECT_EQ(form->customerName(), QStringLiteral("Customer 3"));
}

TEST(POSCustomerSelectorDetails, DetailsWhenPhoneTerritoryOrNationalIdIsGiven)
{
    struct Case
    {
        const char *name;
        // Changes one field of an otherwise bare customer, so each case shows that this field
        // alone is enough, or, for an empty phone, that it is not.
        std::function<void(POSCustomer &)> fill;
        bool hasDetails;
    } const cases[] = {
        {"nothing", [](POSCustomer &) {}, false},
        {"empty phone", [](POSCustomer &c) { c.phone = QString(); }, false},
        {"phone", [](POSCustomer &c) { c.phone = QStringLiteral("+966501234567"); }, true},
        {"territory", [](POSCustomer &c) { c.territory = LocalizedObject(QStringLiteral("R"), QStringLiteral("Riyadh")); }, true},
        {"national id", [](POSCustomer &c) { c.nationalId = QStringLiteral("1029"); }, true},
    };
    for (const Case &c : cases) {
        POSCustomer customer(QStringLiteral("C-1"), QStringLiteral("Plain"), 0, 0);
        c.fill(customer);
        EXPECT_EQ(POSCustomerSelectorState::customerHasDetails(customer), c.hasDetails) << c.name;
    }
}

} // namespace
