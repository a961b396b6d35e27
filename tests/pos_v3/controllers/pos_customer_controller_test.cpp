/*
 * Runs the customer controller against a fake service and the till's own store. Changes go to the
 * service first and reach the store after it accepts them, so each test looks at both sides as
 * well as at the notices shown. Balances are kept in the state of the current sale, which is why
 * the fixture puts the sale into its loaded state before any controller is used. Faults must be
 * set on the service before the call they are meant to disturb.
 */
#include "pos_v3/controllers/pos_customer_controller.h"

#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/models/pos_transaction_type.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"

#include <QJsonObject>

using namespace POSSessionFixture;
using namespace std::chrono_literals;

namespace {

// Used both to set faults and to count requests, so the paths must match the ones the controller
// calls.
const QString kCreatePath = QStringLiteral("/api/pos/create-customer");
const QString kPhonePath = QStringLiteral("/api/pos/create-customer-phone");

class POSCustomerControllerTest : public POSServiceTest
{
protected:
    void SetUp() override
    {
        POSServiceTest::SetUp();
        useEnglish();
        sale().initFromProfile(till.session->profileData());
        // The balance is read from this state, so it must exist before the first balance call. The
        // sale is set up from the profile first because the state takes over its payment lines.
        sale().setState(std::make_shared<POSMasterDataLoadedState>(till.session->sharedProfileData(), sale().paymentLines()));
    }

    POSCustomerTransaction &sale() { return *till.session->currentTransaction(); }
    // The state is dereferenced without a check. It is also read after the sale is recorded, so it
    // relies on the loaded state still being found there.
    POSCustomerBalance balance() { return sale().stateAs<POSMasterDataLoadedState>()->values().customerBalance(); }
    POSCustomerRepository &customers()
    {
        // Opened on first use and kept for the rest of the test.
        if (!m_customers)
            m_customers = await(till.manager->databaseController().getCustomerRepository());
        return *m_customers;
    }

    // The connection and orientation flags are read through lambdas, so a test can change them
    // after the controller is built. The handler for unauthorized answers does nothing here.
    std::unique_ptr<POSCustomerController> makeController(const QString &type = POSTransactionType::sales)
    {
        return std::make_unique<POSCustomerController>(
            model, till.session, type, UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }), presenter,
            [this] { return online; }, [this] { return portrait; });
    }

    static POSCustomerPtr newCustomer(const QString &phone)
    {
        POSCustomerPtr result = customer(QString(), QStringLiteral("Mona"));
        // A customer who is not yet created has no id; the service assigns it.
        result->id.reset();
        result->phone = phone;
        return result;
    }

    FakePolicyPresenter presenter;
    Till till;
    bool online = true;
    bool portrait = false;
    // Declared after the till, so it is destroyed before the till whose database it came from.
    std::unique_ptr<POSCustomerRepository> m_customers;
};

} // namespace

TEST_F(POSCustomerControllerTest, ANewCustomerWhosePhoneIsStoredIsRefusedBeforeTheServiceIsAsked)
{
    POSCustomerPtr stored = customer(QStringLiteral("C-1"), QStringLiteral("Ali"));
    stored->phone = QStringLiteral("+201000000001");
    await(customers().saveCustomers({stored}));
    const auto controller = makeController();

    // The duplicate is found in the local store, so the message comes back without any request
    // being sent.
    EXPECT_EQ(await(controller->createCustomer(newCustomer(QStringLiteral("+201000000001")))),
              QStringLiteral("A customer with this phone number already exists."));
    EXPECT_TRUE(service.requestsTo(QStringLiteral("POST"), kCreatePath).empty());

    // nullopt means success. The customer then carries the service's id, is chosen for the sale
    // and is stored.
    EXPECT_EQ(await(controller->createCustomer(newCustomer(QStringLiteral("+201000000002")))), std::nullopt);
    ASSERT_TRUE(sale().customer());
    EXPECT_EQ(sale().customer()->id, QStringLiteral("CUST-NEW"));
    EXPECT_NE(await(customers().getCustomerById(QStringLiteral("CUST-NEW"))), nullptr);
    // Chosen and its balance asked for at once.
    EXPECT_EQ(balance().balance, 120.5);
    // Available credit is the limit less the balance: 500 - 120.5 = 379.5.
    EXPECT_EQ(balance().availableCredit, 379.5);
}

TEST_F(POSCustomerControllerTest, ACustomerTheServiceCannotTakeIsNotStored)
{
    FakeService::Fault lost;
    // The request is made but the connection breaks, so the caller gets a message, the popup is
    // shown and the store stays empty.
    lost.dropConnection = true;
    service.fault(QStringLiteral("POST"), kCreatePath, lost);
    const auto controller = makeController();
    EXPECT_EQ(await(controller->createCustomer(newCustomer(QStringLiteral("+201000000002")))),
              QStringLiteral("The server could not process the request. Please try again later."));
    EXPECT_EQ(presenter.noInternetPopups.size(), 1u);
    EXPECT_TRUE(await(customers().loadCustomerPage(0, QString(), {}, {})).isEmpty());

    POSProfileData required = profileData();
    required.forceOnlineMode = true;
    Till onlineOnly(required);
    onlineOnly.session->currentTransaction()->initFromProfile(required);
    online = false;
    POSCustomerController strict(model, onlineOnly.session, POSTransactionType::sales,
                                 UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }), presenter,
                                 [this] { return online; }, [] { return false; });
    // Not nullopt, so the caller still learns that it failed; the popup has already given the
    // reason.
    EXPECT_EQ(await(strict.createCustomer(newCustomer(QStringLiteral("+201000000003")))), QString());
    EXPECT_FALSE(await(strict.createCustomerPhone({QStringLiteral("C-1"), QStringLiteral("+2010")})));
    EXPECT_FALSE(await(strict.updateCustomer(customer(QStringLiteral("C-1"), QStringLiteral("Ali")))));
    // One popup from the dropped connection above and one for each of the three refused calls.
    EXPECT_EQ(presenter.noInternetPopups.size(), 4u);
    EXPECT_TRUE(service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/update-customer")).empty());
}

TEST_F(POSCustomerControllerTest, TheBalanceComesFromTheServiceOnlineAndFromTheStoreOffline)
{
    const auto controller = makeController();
    // Offline without a credit limit, the unpaid 120 is ignored and all figures are zero. With
    // credit, the unpaid amount is the balance and the rest is available: 1000 - 120 = 880.
    struct Case
    {
        const char *name;
        bool online;
        double creditLimit;
        double unpaid;
        POSCustomerBalance expected;
    } const cases[] = {
        {"online", true, 0, 0, {120.5, 500, 379.5}},
        {"offline without credit", false, 0, 120, {0, 0, 0}},
        {"offline with credit", false, 500, 120, {120, 1000, 880}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        online = c.online;
        POSCustomerPtr chosen = customer(QStringLiteral("C-1"), QStringLiteral("Ali"), c.creditLimit);
        chosen->setTotalUnpaidAmountOffline(c.unpaid);
        controller->setSelectedCustomer(chosen);
        await(controller->setCustomerBalance());
        EXPECT_EQ(balance().balance, c.expected.balance);
        EXPECT_EQ(balance().creditLimit, c.expected.creditLimit);
        EXPECT_EQ(balance().availableCredit, c.expected.availableCredit);
    }
}

TEST_F(POSCustomerControllerTest, ABalanceForACustomerNoLongerChosenIsDropped)
{
    FakeService::Fault slow;
    // Long enough for the customer to be changed while the answer for C-1 is still on its way.
    slow.delay = 200ms;
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/pos/customers/C-1/balance"), slow);
    const auto controller = makeController();
    controller->setSelectedCustomer(customer(QStringLiteral("C-1"), QStringLiteral("Ali"), 500));
    // The task runs up to its request before it is awaited, as the loading flag checked next
    // shows.
    auto asking = controller->setCustomerBalance();
    EXPECT_TRUE(sale().stateAs<POSMasterDataLoadedState>()->isLoading());
    controller->setSelectedCustomer(customer(QStringLiteral("C-2"), QStringLiteral("Omar"), 500));
    await(std::move(asking));
    // Loading must end even though the answer is thrown away, or the sale would stay in its
    // waiting state.
    EXPECT_FALSE(sale().stateAs<POSMasterDataLoadedState>()->isLoading());
    // The 120.5 belongs to C-1 and must not appear beside C-2.
    EXPECT_EQ(balance().balance, 0);
    EXPECT_EQ(balance().creditLimit, 0);
}

TEST_F(POSCustomerControllerTest, AfterASaleTheBalanceIsTheServicesOnlineAndTheStoredUnpaidOffline)
{
    POSCustomerPtr chosen = customer(QStringLiteral("C-1"), QStringLiteral("Ali"), 500);
    chosen->setTotalUnpaidAmountOffline(120);
    await(customers().saveCustomers({chosen}));
    POSItem item(QStringLiteral("A"), QStringLiteral("A"));
    // One line of 30 is the whole sale, the amount by which the offline cases move the unpaid
    // total.
    item.priceListRate = 30;
    sale().cart()->addCartLine(CartLine::fromItem({}, till.session->profileData().currency, item, 0));
    POSTransaction recorded;
    // The service's own figure after the sale, used when online in place of any local sum.
    recorded.balanceAfter = 160;
    // Chosen before the sale is recorded: a recorded sale keeps its customer.
    sale().setCustomer(chosen);
    const auto loaded = sale().stateAs<POSMasterDataLoadedState>();
    sale().setState(POSTransactionCreatedState::fromState(*loaded, recorded));

    // The rows depend on their order, since the store carries over: the offline sale makes 120 +
    // 30 = 150, and the return starts from there and goes back to 150 - 30 = 120. Available credit
    // follows, for example 1000 - 150 = 850.
    struct Case
    {
        const char *name;
        bool online;
        QString type;
        POSCustomerBalance expected;
    } const cases[] = {
        {"online sale", true, POSTransactionType::sales, {160, 500, 340}},
        {"offline sale", false, POSTransactionType::sales, {150, 1000, 850}},
        {"offline return", false, POSTransactionType::returns, {120, 1000, 880}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        online = c.online;
        await(makeController(c.type)->updateCustomerBalanceAfterTransaction());
        EXPECT_EQ(balance().balance, c.expected.balance);
        EXPECT_EQ(balance().creditLimit, c.expected.creditLimit);
        EXPECT_EQ(balance().availableCredit, c.expected.availableCredit);
        // Online, the balance shown is 160 but the stored unpaid amount must stay at 120, so that
        // row expects a different figure from the store.
        EXPECT_EQ((await(customers().getCustomerById(QStringLiteral("C-1"))))->totalUnpaidAmountOffline(), c.expected.balance == 160 ? 120 : c.expected.balance);
    }
}

TEST_F(POSCustomerControllerTest, ChangesReachTheStoreOnlyAfterTheServiceTookThem)
{
    await(customers().saveCustomers({customer(QStringLiteral("C-1"), QStringLiteral("Ali"))}));
    const auto controller = makeController();
    // Reads the customer from the store again on each call, and counts a missing list as zero.
    const auto phones = [&] { return await(customers().getCustomerById(QStringLiteral("C-1")))->mobileNumbers.value_or(QList<POSCustomerPhone>()).size(); };

    FakeService::Fault refused;
    refused.status = 400;
    service.fault(QStringLiteral("POST"), kPhonePath, refused);
    EXPECT_FALSE(await(controller->createCustomerPhone({QStringLiteral("C-1"), QStringLiteral("+2011")})));
    EXPECT_EQ(phones(), 0);

    // The same call now passes, which shows that the refusal alone kept the phone out of the
    // store.
    service.clearFaults();
    EXPECT_TRUE(await(controller->createCustomerPhone({QStringLiteral("C-1"), QStringLiteral("+2011")})));
    EXPECT_EQ(presenter.toasts.last(), QStringLiteral("Submitted successfully"));
    EXPECT_EQ(phones(), 1);

    // The service answers another address id than the one sent: the store keeps the service's.
    CustomerAddress address{QStringLiteral("ADDR-9"), QStringLiteral("C-1"), Country(QStringLiteral("EG"), QStringLiteral("Egypt"), QStringLiteral("EG")),
                            POSCity(QStringLiteral("CAI"), QStringLiteral("Cairo"), QStringLiteral("EG")), std::nullopt,
                            QStringLiteral("Home"), QStringLiteral("Home"), QStringLiteral("12 Road 9"), std::nullopt};
    EXPECT_TRUE(await(controller->updateCustomerAddress(address)));
    const auto stored = await(customers().getCustomerById(QStringLiteral("C-1")))->addresses.value_or(QList<CustomerAddress>());
    ASSERT_EQ(stored.size(), 1);
    // ADDR-9 was sent and ADDR-1 is stored.
    EXPECT_EQ(stored[0].addressId, QStringLiteral("ADDR-1"));
}

TEST_F(POSCustomerControllerTest, ALocalWriteThatFailsAfterTheServiceTookTheChangeIsShown)
{
    auto database = await(till.manager->databaseController().database());
    // Removing the table makes the local write fail while the service still accepts the phone.
    await(database->run([](SqlConnection &connection) { connection.executeScript(QStringLiteral("DROP TABLE POSCustomerPhoneEntity")); }));
    const auto controller = makeController();
    // The result is still true because the service has the change. The notice is what tells the
    // user that this device does not.
    EXPECT_TRUE(await(controller->createCustomerPhone({QStringLiteral("C-1"), QStringLiteral("+2011")})));
    EXPECT_TRUE(presenter.toasts.contains(QStringLiteral("The change was saved on the server but not on this device.")))
        << presenter.toasts.join(QLatin1Char('|')).toStdString();
}

TEST_F(POSCustomerControllerTest, ThePickerOffersTheProfilesGroupsLessContractingCompaniesInPortrait)
{
    POSCustomerPtr retail = customer(QStringLiteral("C-1"), QStringLiteral("Ali"));
    POSCustomerPtr company = customer(QStringLiteral("C-2"), QStringLiteral("Nile Co"));
    // The group comes from the controller's own constant, so the test follows it if the name
    // changes.
    company->customerGroup = LocalizedObject(POSCustomerController::contractingCompanyGroup, POSCustomerController::contractingCompanyGroup);
    await(customers().saveCustomers({retail, company}));
    const auto controller = makeController();
    EXPECT_EQ(await(controller->loadCustomerPage(0, QString(), {})).size(), 2);
    // The same controller is used again: the orientation is asked for at each page load, and the
    // company drops out of the list.
    portrait = true;
    const auto page = await(controller->loadCustomerPage(0, QString(), {}));
    ASSERT_EQ(page.size(), 1);
    EXPECT_EQ(page[0]->id, QStringLiteral("C-1"));

    EXPECT_EQ(controller->defaultCountryCode(), QStringLiteral("EG"));
    EXPECT_FALSE(controller->isCreateCustomerEnabled());
}
