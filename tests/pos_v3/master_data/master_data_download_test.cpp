/*
 * Checks the download of items, prices, profile and customers from a fake service into a real
 * store in a temporary folder. The controller runs the four steps in turn, and the paged ones ask
 * for a page, store its rows and remember the id of the next page, so a later run goes on from
 * there. A failing step leaves an error in its row and the later steps still run. Most tests
 * replace one route of the service, run a download, and then compare the requests received, the
 * state of the steps and the stored rows.
 */
#include "pos_v3/master_data/master_data_controller.h"
#include "pos_v3/master_data/master_data_loaders.h"

#include "app_localizations.h"
#include "app_model.h"
#include "in_memory_credential_store.h"
#include "pos_routes.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_policy_presenter.h"
#include "support/fake_service_test.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrlQuery>

#include <gmock/gmock.h>

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

const QString kItems = QStringLiteral("/api/pos/masterdata/items");
const QString kPrices = QStringLiteral("/api/pos/masterdata/item-prices");
// A route, unlike kProfileId below. It is also the beginning of the other three paths.
const QString kProfile = QStringLiteral("/api/pos/masterdata");
const QString kCustomers = QStringLiteral("/api/pos/masterdata/customers");
const QString kProfileId = QStringLiteral("MAIN-TILL");

// Takes the body of a reply from the same routes that SetUp installs, so tests can alter a valid
// reply instead of writing one. A failed open is reported with EXPECT because the ASSERT macros
// cannot be used in a function that returns a value.
QJsonObject fixture(const QString &route)
{
    QFile file(QStringLiteral(VENDORA_SOURCE_DIR "/tests/fake_service/pos_routes.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object().value(route).toObject().value(QStringLiteral("body")).toObject();
}

// An item of the fixture's first page under another code.
QJsonObject item(const QString &code)
{
    QJsonObject row = fixture(QStringLiteral("GET ") + kItems)[QStringLiteral("data")][QStringLiteral("items")][0].toObject();
    row[QStringLiteral("id")] = code;
    // The barcode follows the code, so that items made from the same row do not all share one
    // barcode.
    row[QStringLiteral("barcodes")] = QJsonArray{code + QStringLiteral("-BC")};
    return row;
}

// The fixture's items, which its batches and serials belong to, and more under other codes.
QJsonArray itemsWith(const QStringList &codes)
{
    QJsonArray rows = fixture(QStringLiteral("GET ") + kItems)[QStringLiteral("data")][QStringLiteral("items")].toArray();
    for (const QString &code : codes)
        rows.append(item(code));
    return rows;
}

// Without a next page the field is sent as null rather than left out.
QJsonObject page(QJsonArray items, qint64 numLeft, std::optional<QString> nextPage)
{
    return QJsonObject{{QStringLiteral("nextPage"), nextPage ? QJsonValue(*nextPage) : QJsonValue::Null},
                       {QStringLiteral("numLeft"), numLeft},
                       {QStringLiteral("items"), items}};
}

// Pages of one download by the page id they answer ("" for the request without one); a page id
// listed in `failOnce` answers 500 the first time it is asked for.
struct PagedRoute
{
    std::map<QString, QJsonObject> pages;
    QSet<QString> failOnce;
    std::chrono::milliseconds delay{0};

    // The handler refers to this object instead of copying it, so a PagedRoute must live for as
    // long as the service may still call it. Changes made to the pages after registering are seen
    // too.
    FakeService::Handler handler()
    {
        return [this](const FakeService::Request &request) -> FakeService::Response {
            const QString id = QUrlQuery(request.query).queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded);
            std::this_thread::sleep_for(delay);
            // QSet::remove is true only if the id was still in the set, so this one call both
            // checks the fault and uses it up.
            if (failOnce.remove(id))
                return {500, R"({"data":null,"errorMessage":"Items are being rebuilt","validationErrors":[]})"};
            const auto found = pages.find(id);
            // A page the test did not foresee is answered with 404, so a download that asks for
            // one page too many fails instead of going unnoticed.
            if (found == pages.end())
                return {404, R"({"data":null,"errorMessage":"No such page","validationErrors":[]})"};
            return {200, QJsonDocument(QJsonObject{{QStringLiteral("data"), found->second}}).toJson(QJsonDocument::Compact)};
        };
    }
};

class MasterDataDownloadTest : public FakeServiceTest
{
protected:
    static void SetUpTestSuite() { AppLocalizations::instance().loadTranslations(); }

    // Gives each test an empty folder, fresh preferences, the full set of routes and a signed-in
    // model. The language is set after the preferences are cleared because error texts and titles
    // are compared in English.
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        clearPreferences();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        ASSERT_TRUE(m_dir.isValid());
        QString error;
        // Installed before the test body runs, so a test can put its own reply in place of a
        // single route and leave the others working.
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        AppModel::LoginDetails details;
        details.token = kToken;
        await(m_model.logIn(details));
    }

    // The space at the front of the device id is deliberate input: the query checked in the first
    // test must carry it unchanged. Each call makes a new controller, while the client and the
    // cache are shared, so a second one finds the page ids the first has stored.
    std::unique_ptr<MasterDataController> controller()
    {
        return std::make_unique<MasterDataController>(
            kProfileId, client, cache, UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }),
            []() -> QCoro::Task<QString> { co_return QStringLiteral(" macId"); });
    }

    // The paths of the master-data requests in the order the service received them.
    QStringList requestedPaths() const
    {
        QStringList paths;
        for (const FakeService::Request &request : service.requests())
            paths << request.path;
        return paths;
    }

    // One entry for each request, repeats included, so asking twice for the same page shows up.
    QStringList requestedPages(const QString &path) const
    {
        QStringList pages;
        for (const FakeService::Request &request : service.requestsTo(QStringLiteral("GET"), path))
            pages << QUrlQuery(request.query).queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded);
        return pages;
    }

    void serveItems(PagedRoute &route) { service.handle(QStringLiteral("GET"), kItems, route.handler()); }

    // Meant for queries that always yield a value, such as COUNT: the result is dereferenced
    // without a check.
    qint64 stored(const QString &sql)
    {
        const auto database = await(store.database());
        return await(database->run([sql](SqlConnection &connection) { return *connection.queryInteger(sql); }));
    }

    // The order of these members matters: the store needs the folder, the client needs the model
    // and the cache needs the store. They are destroyed in the opposite order, so the folder goes
    // after the store that uses it.
    QTemporaryDir m_dir;
    POSDatabaseController store{QStringLiteral("masterdata"), m_dir.path()};
    AppModel m_model{std::make_shared<InMemoryCredentialStore>()};
    std::shared_ptr<const POSClient> client = std::make_shared<POSClient>(makeLogger(QStringLiteral("DownloadTest")), m_model);
    std::shared_ptr<POSCacheClient> cache = std::make_shared<POSCacheClient>(store);
    FakePolicyPresenter presenter;
};

} // namespace

// Shows the plain run from end to end: the order of the requests, the state of every step, the
// rows in the store and the page ids kept for the next run.
TEST_F(MasterDataDownloadTest, FourStagesRunInOrderAndStoreTheProfileWithItsCashCustomer)
{
    auto download = controller();
    await(download->load());

    EXPECT_THAT(requestedPaths(), ElementsAre(kItems, kPrices, kProfile, kCustomers));
    for (MasterDataStep *step : {download->itemStep(), download->itemPriceStep(), download->profileStep(), download->customerStep()}) {
        EXPECT_EQ(step->state(), MasterDataStep::State::Completed) << step->title().toStdString();
        EXPECT_TRUE(step->errorText().isEmpty());
    }
    EXPECT_TRUE(download->finished());
    EXPECT_EQ(download->itemStep()->title(), QStringLiteral("Loading items"));
    EXPECT_DOUBLE_EQ(download->itemStep()->progress(), 1.0);
    EXPECT_THAT(requestedPages(kItems), ElementsAre(QString())) << "a first download asks without a page";
    EXPECT_EQ(service.requestsTo(QStringLiteral("GET"), kProfile).front().query,
              QStringLiteral("apiVersion=7&deviceId= macId&posProfileId=MAIN-TILL"));

    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM POSItemEntity")), 3);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM POSItemPriceEntity")), 4);
    auto profiles = await(store.getPOSProfileRepository());
    const auto profile = await(profiles->getProfileSettings(kProfileId));
    ASSERT_TRUE(profile.has_value());
    ASSERT_NE(profile->defaultCustomer, nullptr) << "the cash customer is not on any customer page";
    EXPECT_EQ(profile->defaultCustomer->id, QStringLiteral("CUST-CASH"));
    EXPECT_EQ(await(cache->getNextItemPageId(kProfileId)), QStringLiteral("items-2"));
    EXPECT_EQ(await(cache->getNextItemPricePageId(kProfileId)), QStringLiteral("prices-2"));
    EXPECT_EQ(await(cache->getNextCustomerPageId(kProfileId)), QStringLiteral("customers-2"));

    // The temporary controller lives until the end of the whole statement, which is after the load
    // has finished.
    await(controller()->load());
    EXPECT_THAT(requestedPages(kItems), ElementsAre(QString(), QStringLiteral("items-2"))) << "the next run goes on from the stored page";
}

TEST_F(MasterDataDownloadTest, AFailedPageLeavesTheLaterStepsToRunAndTheNextRunResumesFromTheStoredPage)
{
    PagedRoute items;
    // The three items of the fixture and two more make five rows. Because 40 are said to be left,
    // the download must go on to p2.
    items.pages[QString()] = page(itemsWith({QStringLiteral("A-1"), QStringLiteral("A-2")}), 40, QStringLiteral("p2"));
    items.pages[QStringLiteral("p2")] = page({item(QStringLiteral("B-1"))}, 0, QStringLiteral("p3"));
    items.failOnce = {QStringLiteral("p2")};
    serveItems(items);

    auto first = controller();
    await(first->load());
    EXPECT_EQ(first->itemStep()->state(), MasterDataStep::State::Failed);
    EXPECT_EQ(first->itemStep()->errorText(), QStringLiteral("Items are being rebuilt"));
    // The first page set the scale, so its 40 left give 1 - 40/40 = 0. The page that failed adds
    // nothing to that.
    EXPECT_DOUBLE_EQ(first->itemStep()->progress(), 0.0);
    EXPECT_TRUE(first->itemStep()->indeterminate());
    for (MasterDataStep *step : {first->itemPriceStep(), first->profileStep(), first->customerStep()})
        EXPECT_EQ(step->state(), MasterDataStep::State::Completed);
    EXPECT_TRUE(first->finished()) << "the dialog can be closed";
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM POSItemEntity")), 5) << "the page before the failure stays";
    // The id was stored together with the progress of the first page, so the next run starts at
    // the page that failed and not at the beginning.
    EXPECT_EQ(await(cache->getNextItemPageId(kProfileId)), QStringLiteral("p2"));

    auto second = controller();
    await(second->load());
    // The first p2 is the request that failed and the second belongs to the next run: a failed
    // page is not tried again within the same run.
    EXPECT_THAT(requestedPages(kItems), ElementsAre(QString(), QStringLiteral("p2"), QStringLiteral("p2")));
    EXPECT_EQ(second->itemStep()->state(), MasterDataStep::State::Completed);
    EXPECT_EQ(second->customerStep()->state(), MasterDataStep::State::Completed);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM POSItemEntity")), 6);
    EXPECT_EQ(await(cache->getNextItemPageId(kProfileId)), QStringLiteral("p3"));
}

// Checks the figures twice: first those the loader hands to its callback, then those the step
// shows in the dialog.
TEST_F(MasterDataDownloadTest, ProgressFollowsTheItemsLeftOfTheFirstPage)
{
    struct Case
    {
        const char *name;
        std::vector<qint64> numLeft;
        std::vector<double> progress;
    };
    // There is one progress value for each page. In the last case the scale stays at the first
    // page's 40, so 50 left gives 1 - 50/40 = -0.25, and 10 left gives 0.75.
    const std::vector<Case> cases = {
        {"two pages", {40, 0}, {0.0, 1.0}},
        {"nothing left at once", {0}, {1.0}},
        {"a service that counts up", {40, 50, 10, 0}, {0.0, -0.25, 0.75, 1.0}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Every case uses a profile of its own. With a shared one, the second case would start
        // from the page id that the first had stored.
        const QString profileId = QString::fromLatin1(test.name);
        PagedRoute items;
        for (size_t i = 0; i < test.numLeft.size(); ++i) {
            const QString id = i == 0 ? QString() : QStringLiteral("p%1").arg(i);
            // The last page names a next one that is not served. The download has to stop when
            // nothing is left, or the 404 would make it fail.
            items.pages[id] = page({item(QStringLiteral("I-%1").arg(i))}, test.numLeft[i], QStringLiteral("p%1").arg(i + 1));
        }
        serveItems(items);
        std::vector<double> seen;
        std::optional<qint64> denominator;
        // The first number sets the scale for all later ones. Zero is replaced by 1, so a download
        // with nothing left gives 1 - 0/1 = 1 instead of dividing by zero.
        auto progress = [&](qint64 numLeft) {
            if (!denominator)
                denominator = numLeft == 0 ? 1 : numLeft;
            seen.push_back(1.0 - static_cast<double>(numLeft) / static_cast<double>(*denominator));
        };
        EXPECT_EQ(await(MasterDataLoaders::loadMasterItemData(*cache, *client, UnauthorizedHandler(presenter, nullptr),
                                                              progress, profileId)),
                  std::nullopt);
        EXPECT_THAT(seen, ElementsAreArray(test.progress));

        // The first pass has already stored a page id for this profile, so the second one needs
        // another id to begin at the first page again.
        auto download = std::make_unique<MasterDataController>(
            profileId + QStringLiteral("-dialog"), client, cache, UnauthorizedHandler(presenter, nullptr),
            []() -> QCoro::Task<QString> { co_return QString(); });
        std::vector<double> shown;
        // The signal also reports changes other than progress, so a value is recorded only when it
        // differs from the last one.
        QObject::connect(download->itemStep(), &MasterDataStep::changed, [&] {
            if (shown.empty() || shown.back() != download->itemStep()->progress())
                shown.push_back(download->itemStep()->progress());
        });
        await(download->load());
        // A leading zero is dropped from both lists, because the step can show 0 before any page
        // has arrived. {0, 1} is thus compared as {1}, while a later -0.25 is kept.
        const std::vector<double> expected(test.progress.begin() + (test.progress.front() == 0.0 ? 1 : 0), test.progress.end());
        EXPECT_THAT(std::vector<double>(shown.begin() + (shown.front() == 0.0 ? 1 : 0), shown.end()), ElementsAreArray(expected));
    }
}

// Covers the ways a service could keep a download running without end or leave it incomplete:
// items are said to be left but no next page is named, or the pages lead back to one already read.
// An empty page alone is no error as long as it names a new next page.
TEST_F(MasterDataDownloadTest, PagesThatNeverMoveOnStopWithTheServerError)
{
    const QString serverError = AppLocalizations::text(QStringLiteral("server_error"));
    PagedRoute emptyWithoutNext;
    // No items, five still left and no next page: there is nowhere to go on to, so one request
    // must be enough to give up.
    emptyWithoutNext.pages[QString()] = page({}, 5, std::nullopt);
    serveItems(emptyWithoutNext);
    EXPECT_EQ(await(MasterDataLoaders::loadMasterItemData(*cache, *client, UnauthorizedHandler(presenter, nullptr),
                                                          [](qint64) {}, QStringLiteral("P1"))),
              serverError);
    EXPECT_EQ(service.requestsTo(QStringLiteral("GET"), kItems).size(), 1u);

    service.clearRequests();
    PagedRoute circle;
    // The pages lead from the first to c1, c2 and back to c1. Since the number left stays at 3, it
    // is the repeated id that has to end the run, after three requests and without asking for c1
    // again.
    circle.pages[QString()] = page({item(QStringLiteral("C-1"))}, 3, QStringLiteral("c1"));
    circle.pages[QStringLiteral("c1")] = page({}, 3, QStringLiteral("c2"));
    circle.pages[QStringLiteral("c2")] = page({item(QStringLiteral("C-2"))}, 3, QStringLiteral("c1"));
    serveItems(circle);
    EXPECT_EQ(await(MasterDataLoaders::loadMasterItemData(*cache, *client, UnauthorizedHandler(presenter, nullptr),
                                                          [](qint64) {}, QStringLiteral("P2"))),
              serverError);
    EXPECT_THAT(requestedPages(kItems), ElementsAre(QString(), QStringLiteral("c1"), QStringLiteral("c2")));

    service.clearRequests();
    PagedRoute emptyWithNext;
    emptyWithNext.pages[QString()] = page({}, 2, QStringLiteral("e1"));
    // The empty page before this one must be passed over, so that its item is still fetched and e2
    // becomes the page for the next run.
    emptyWithNext.pages[QStringLiteral("e1")] = page({item(QStringLiteral("E-1"))}, 0, QStringLiteral("e2"));
    serveItems(emptyWithNext);
    EXPECT_EQ(await(MasterDataLoaders::loadMasterItemData(*cache, *client, UnauthorizedHandler(presenter, nullptr),
                                                          [](qint64) {}, QStringLiteral("P3"))),
              std::nullopt);
    EXPECT_EQ(await(cache->getNextItemPageId(QStringLiteral("P3"))), QStringLiteral("e2"));
}

TEST_F(MasterDataDownloadTest, LostConnectionShowsThePopupAndFailsTheRowWithTheServerError)
{
    // The connection is cut without any status, so there is no message from the service to show
    // and the row falls back on the general text.
    service.fault(QStringLiteral("GET"), kItems, {.status = std::nullopt, .dropConnection = true});
    auto download = controller();
    await(download->load());
    EXPECT_EQ(download->itemStep()->state(), MasterDataStep::State::Failed);
    EXPECT_EQ(download->itemStep()->errorText(), AppLocalizations::text(QStringLiteral("server_error")));
    // One popup, although three more steps run after the failure. They are not skipped for it, as
    // the completed price step shows.
    EXPECT_EQ(presenter.noInternetPopups.size(), 1u);
    EXPECT_EQ(download->itemPriceStep()->state(), MasterDataStep::State::Completed);
}

TEST_F(MasterDataDownloadTest, ProfileWithoutPrintFormatStoresItsLookupsOnlyAndFailsItsRow)
{
    QJsonObject reply = fixture(QStringLiteral("GET ") + kProfile);
    QJsonObject data = reply[QStringLiteral("data")].toObject();
    // The reply still arrives as a success; what fails is reading it, after the request itself has
    // gone well.
    data.remove(QStringLiteral("printFormat"));
    reply[QStringLiteral("data")] = data;
    service.onJson(QStringLiteral("GET"), kProfile, reply);

    auto download = controller();
    await(download->load());
    EXPECT_EQ(download->profileStep()->state(), MasterDataStep::State::Failed);
    EXPECT_EQ(download->profileStep()->errorText(), AppLocalizations::text(QStringLiteral("server_error")))
        << "a reading fault is told in the current language, not in the fault's own words";
    EXPECT_EQ(download->customerStep()->state(), MasterDataStep::State::Completed);
    EXPECT_TRUE(download->finished());
    // The customer groups in the same reply are kept, while neither the settings nor the item
    // batches are. With no settings stored, no session can be opened on a half-read profile.
    EXPECT_GT(stored(QStringLiteral("SELECT COUNT(*) FROM POSCustomerGroupEntity")), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM POSProfileSettingsEntity")), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM POSItemBatchEntity")), 0);
}

// The service does not yet know the sales that are still on the till, so its figure for what a
// customer owes must be raised by them after a download. Which sales count is the point of the
// four examples below.
TEST_F(MasterDataDownloadTest, CustomerDownloadKeepsWhatTheTillsUnsentSalesOwe)
{
    auto sales = await(store.getPOSTransactionRepository());
    const auto storeSale = [&](const QString &type, double total, double paid, double change, bool synced) {
        POSTransaction transaction;
        transaction.transactionType = type;
        transaction.shiftId = QStringLiteral("SHIFT-1");
        transaction.deviceName = QStringLiteral("Till 1");
        transaction.userId = QStringLiteral("cashier");
        transaction.deviceId = QStringLiteral("DEVICE-1");
        transaction.timestamp = QDateTime(QDate(2026, 12, 14), QTime(9, 0), QTimeZone::utc());
        transaction.currency = LocalizedObject{QStringLiteral("EGP"), QStringLiteral("Pound")};
        transaction.customer = LocalizedObject{QStringLiteral("CUST-1"), QStringLiteral("Ali Hassan")};
        transaction.grandTotal = total;
        transaction.changeAmount = change;
        transaction.payments = {POSPayment{LocalizedObject{QStringLiteral("Cash"), QStringLiteral("Cash")}, paid}};
        POSTransactionItem line;
        line.id = QStringLiteral("ITEM-1");
        line.title = QStringLiteral("Panadol");
        line.quantity = 1;
        line.priceListRate = total;
        transaction.items = {line};
        // A fatal failure here leaves just this lambda and not the test, which would go on with
        // the sale missing.
        ASSERT_TRUE(await(sales->createTransaction(transaction)));
        if (synced)
            await(sales->setTransactionAsSynced(*transaction.posTransactionId, QDateTime::currentDateTime()));
    };
    storeSale(QStringLiteral("Sales"), 100, 30, 0, false);   // owes 70
    storeSale(QStringLiteral("Sales"), 50, 60, 10, false);   // paid in full with change
    storeSale(QStringLiteral("Sales"), 40, 0, 0, true);      // the service's figure has it
    storeSale(QStringLiteral("Returns"), 25, 0, 0, false);

    await(controller()->load());
    auto customers = await(store.getCustomerRepository());
    const POSCustomerPtr ali = await(customers->getCustomerById(QStringLiteral("CUST-1")));
    ASSERT_NE(ali, nullptr);
    // The service reports 120.5. The first sale adds 100 - 30 = 70 and the second 50 - 60 + 10 =
    // 0. The sent sale of 40 and the return of 25 must not change the sum.
    EXPECT_DOUBLE_EQ(ali->totalUnpaidAmountOffline(), 120.5 + 70);
    const POSCustomerPtr other = await(customers->getCustomerById(QStringLiteral("CUST-2")));
    ASSERT_NE(other, nullptr);
    // This customer has no sales on the till and so keeps the service's figure as it is.
    EXPECT_DOUBLE_EQ(other->totalUnpaidAmountOffline(),
                     fixture(QStringLiteral("GET ") + kCustomers)[QStringLiteral("data")][QStringLiteral("customers")][1]
                         .toObject()[QStringLiteral("totalUnpaid")]
                         .toDouble());
}

// Both downloads are started before either is awaited. The second must wait for the whole of the
// first, not just for its current step, so all four requests of one come before those of the
// other.
TEST_F(MasterDataDownloadTest, TwoDownloadsOfOneProfileNeverOverlap)
{
    PagedRoute items;
    items.pages[QString()] = page(itemsWith({}), 0, QStringLiteral("s2"));
    // An empty page without a next one is a normal end here because nothing is left. The same page
    // with items left would be an error.
    items.pages[QStringLiteral("s2")] = page({}, 0, std::nullopt);
    // Keeps the first download busy long enough for the second to meet it; without a delay the two
    // might not overlap even if nothing held them apart.
    items.delay = 150ms;
    serveItems(items);
    auto first = controller();
    auto second = controller();
    // A QCoro task begins to run when it is called, so the first download is already under way
    // when the second one starts.
    QCoro::Task<> one = first->load();
    QCoro::Task<> two = second->load();
    await(std::move(one));
    await(std::move(two));
    EXPECT_THAT(requestedPaths(), ElementsAre(kItems, kPrices, kProfile, kCustomers, kItems, kPrices, kProfile, kCustomers));
    // The second run asks for s2, so it read the stored page id after the first had written it.
    // Had it read the id before waiting, it would have asked for the first page again.
    EXPECT_THAT(requestedPages(kItems), ElementsAre(QString(), QStringLiteral("s2")));
    EXPECT_EQ(second->itemStep()->state(), MasterDataStep::State::Completed);
}

// A page id belongs to one profile and one kind of data. Mixing them up would make a download skip
// pages or ask for ids that belong to another list.
TEST_F(MasterDataDownloadTest, PageCursorsOfAProfileAreKeptApart)
{
    // A profile that has not been downloaded has no page id at all, which makes the download begin
    // at the first page.
    EXPECT_EQ(await(cache->getNextCustomerPageId(QStringLiteral("NEW"))), std::nullopt);
    await(cache->setNextItemPricePageId(QStringLiteral("NEW"), QStringLiteral("price-9")));
    EXPECT_EQ(await(cache->getNextItemPageId(QStringLiteral("NEW"))), std::nullopt);
    await(cache->setNextItemPageId(QStringLiteral("NEW"), QStringLiteral("item-3")));
    // Read again after the item id was written, to show that the second write did not replace the
    // first.
    EXPECT_EQ(await(cache->getNextItemPricePageId(QStringLiteral("NEW"))), QStringLiteral("price-9"));
    EXPECT_EQ(await(cache->getNextItemPageId(QStringLiteral("NEW"))), QStringLiteral("item-3"));
    EXPECT_EQ(await(cache->getNextItemPageId(kProfileId)), std::nullopt);
}
