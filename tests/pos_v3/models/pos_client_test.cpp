/*
 * Runs the operations of POSClient against a fake HTTP service and checks both what travels and
 * what the caller gets back. One table describes each operation by its method, its address in
 * decoded and encoded form, and a function that makes the call. Most tests loop over that table,
 * so a new row is put through the success, failure status, sign-out, decoding, dropped connection
 * and time-out checks at once. The fixture signs a model in before each test, because the client
 * takes its bearer token from that model. Inputs have fixed values, since the POST bodies are
 * compared with stored golden files.
 */
#include "pos_v3/models/pos_client.h"

#include "app_localizations.h"
#include "app_model.h"
#include "call_failures.h"
#include "configuration/unauthorized_handler.h"
#include "http_transport.h"
#include "in_memory_credential_store.h"
#include "pos_routes.h"
#include "unauthorized_exception.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_policy_presenter.h"
#include "support/fake_service_test.h"
#include "support/log_capture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

using namespace std::chrono_literals;

namespace {

// What every operation yields, whatever its data type.
struct Outcome
{
    // The defaults describe a failure without data or message, so a field left unset cannot pass
    // for a success.
    bool isSuccess = false;
    bool hasData = false;
    std::optional<QString> error;
};

// Awaits the typed result and keeps only what does not depend on T, which lets operations with
// different data types share one table. An exception thrown by the task passes through the
// co_await, so the tests that expect exceptions use this path too. The message is itself optional,
// so an empty error means either no error object or one without a message.
template<typename T>
QCoro::Task<Outcome> outcome(QCoro::Task<ApiResult<T>> task)
{
    // The task is move-only and was taken by value, so the coroutine owns it while it is
    // suspended.
    const ApiResult<T> result = co_await std::move(task);
    co_return Outcome{result.isSuccess, result.data.has_value(), result.error ? result.error->message : std::nullopt};
}

// One row of the table. Rows are filled by position, so a new or moved field means changing each
// row.
struct Operation
{
    // Shown in the trace of a failed check and also used as the base name of the golden file, so
    // renaming a POST operation here means renaming its file.
    const char *name;
    // Selects the fake service's answer together with the path, and decides whether a body is
    // expected: a golden one for POST, none otherwise.
    const char *method;
    // As the service decodes it; faults and answers are set on it.
    QString path;
    // The query as the service decodes it, its pairs sorted by key.
    QString query;
    // Path and query as they travel, percent-encoded.
    QString target;
    // Whether a successful answer must carry data. Operations that only confirm, such as
    // syncTransactions, have false here and must succeed with no data.
    bool answersData;
    // Takes the client as an argument because the table outlives the fixture of each test and so
    // must not hold a reference to one of its clients.
    std::function<QCoro::Task<Outcome>(const POSClient &)> call;
};

// A fixed UTC instant keeps the bodies the same on any day and in any time zone. The 250
// milliseconds are there so that losing the fraction would change the text.
const QDateTime kTime(QDate(2026, 12, 14), QTime(9, 30, 15, 250), QTimeZone::utc());

// Builds new shift amounts on each call. They are held by shared pointers, so sharing one profile
// would let the closing amounts set in closing() show up in the openShift body.
POSProfile clientProfile()
{
    POSProfile result;
    result.id = QStringLiteral("MAIN-TILL");
    result.title = QStringLiteral("Main Till");
    result.currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("Egyptian Pound"));
    // The order matters: closing() reaches Cash as index 0 and Card as index 1.
    result.shiftAmounts = {std::make_shared<POSShiftAmount>(QStringLiteral("Cash"), QStringLiteral("Cash"), 0, 500),
                           std::make_shared<POSShiftAmount>(QStringLiteral("Card"), QStringLiteral("Card"), 0, 0)};
    return result;
}

// Sets the closing amounts on the shift before converting it, since the input model is built from
// the shift as it stands at that moment. One amount has a fraction and the other is whole, so the
// body covers both ways of writing a number.
POSCloseShiftInputModel closing()
{
    POSOpenShift shift{QStringLiteral("SHIFT-1"), clientProfile()};
    shift.profile.shiftAmounts[0]->setClosingAmount(1234.5);
    shift.profile.shiftAmounts[1]->setClosingAmount(300);
    return POSCloseShiftInputModel::fromDomainModel(shift, 7, kTime);
}

// A sale as the domain holds it, which the syncTransactions row converts to its input model. The
// payment fits the total: 30 paid less 28.5 due leaves the change of 1.5. The Arabic note puts
// text outside ASCII into the body.
POSTransaction queuedSale()
{
    POSTransaction sale;
    sale.posTransactionId = QStringLiteral("OFF-1");
    sale.transactionType = QStringLiteral("Sales");
    sale.shiftId = QStringLiteral("SHIFT-1");
    sale.userId = QStringLiteral("cashier");
    // The leading space belongs to the value and must not be trimmed. In a query it has to travel
    // as a plus sign, as the getMasterData row shows.
    sale.deviceId = QStringLiteral(" macId");
    sale.timestamp = kTime;
    sale.currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("Egyptian Pound"));
    sale.grandTotal = 28.5;
    sale.changeAmount = 1.5;
    sale.customer = LocalizedObject(QStringLiteral("CUST-1"), QStringLiteral("Ali Hassan"));
    sale.payments = {POSPayment{LocalizedObject(QStringLiteral("Cash"), QStringLiteral("Cash")), 30}};
    POSTransactionItem line;
    line.id = QStringLiteral("PARA-500");
    line.title = QStringLiteral("Paracetamol 500 mg");
    line.priceListRate = 11.25;
    line.discountValue = 0;
    line.quantity = 2;
    line.batchNumber = QStringLiteral("B-2025-01");
    sale.items = {line};
    sale.notes = QStringLiteral("يحتاج مراجعة");
    return sale;
}

// Fills the input model directly instead of converting a domain object, so the timestamp is
// already text here. It names the same instant as kTime.
ValidateTransactionInputModel draft()
{
    ValidateTransactionInputModel input;
    input.openShiftId = QStringLiteral("SHIFT-1");
    input.deviceId = QStringLiteral(" macId");
    input.timestamp = QStringLiteral("2026-12-14T09:30:15.250Z");
    input.changeAmount = 0;
    input.currency = QStringLiteral("EGP");
    input.customerId = QStringLiteral("CUST-1");
    input.grandTotalDiscountPercentage = 0;
    input.grandTotalDiscountValue = 0;
    input.returnedInvoiceId = QStringLiteral("INV-0001");
    // The item is filled by position, so reordering the struct's members would silently move
    // values of like type into other fields.
    input.items = {{QStringLiteral("PARA-500"), 2, 0, 12.5, 1.25, std::nullopt, QStringLiteral("B-2025-01"), QStringLiteral("Box")}};
    input.payments = {{QStringLiteral("Cash"), 30}, {QStringLiteral("Card"), 0}};
    return input;
}

// Leaves email, emails and nationalId unset, so the golden body covers a customer without them.
// The log test sets these three itself.
POSCustomerCreationModel newCustomer()
{
    POSCustomerCreationModel model;
    model.customerName = QStringLiteral("منى إبراهيم");
    model.customerGroup = QStringLiteral("Retail");
    model.customerType = QStringLiteral("Individual");
    model.territory = QStringLiteral("Cairo");
    model.mobileNo = QStringLiteral("+201000000003");
    model.phones = {QStringLiteral("+201000000004")};
    return model;
}

// Filled by position, with two optional values left out. The quotation marks inside the street
// line must be escaped in the JSON body, or the text would end early.
CustomerAddressInputModel address()
{
    return {QStringLiteral("CUST-1"), QStringLiteral("Egypt"), QStringLiteral("Cairo"), std::nullopt, QStringLiteral("Home"),
            QStringLiteral("Home"), QStringLiteral("5 \"Nile\" St"), std::nullopt};
}

// The reference date is passed as ready text without a zone suffix, unlike the timestamp in
// draft(). Two invoices make the body carry a list of more than one entry.
POSSubmitPaymentEntryInputModel paymentEntry()
{
    POSSubmitPaymentEntryInputModel input;
    input.posProfileId = QStringLiteral("MAIN-TILL");
    input.modeOfPayment = QStringLiteral("Cash");
    input.customerId = QStringLiteral("CUST-1");
    input.mode = POSPaymentMode::Pay;
    input.totalAmount = 100;
    input.referenceDate = QStringLiteral("2026-12-14T11:30:15.250");
    input.openShiftId = QStringLiteral("SHIFT-1");
    input.salesInvoices = {{QStringLiteral("INV-0001"), 60}, {QStringLiteral("INV-0002"), 40.5}};
    return input;
}

// The texts hold a space, a slash and Arabic letters, each of which has to be encoded in the
// query. No count is set here, yet the searchInvoices row expects count=20, so that value comes
// from a default.
SearchInvoicesQuery invoiceSearch()
{
    SearchInvoicesQuery query;
    query.posProfileId = QStringLiteral("MAIN-TILL");
    query.offset = 40;
    query.customerName = QStringLiteral("Ali Hassan");
    query.invoiceNumber = QStringLiteral("فاتورة/7");
    query.sort = QStringLiteral("date");
    query.from = QDate(2026, 12, 1);
    return query;
}

// All 24 operations, with ids and texts that would break an address written without encoding.
const QList<Operation> &operations()
{
    // Built on the first call and then shared by the tests, so it must stay free of per-test
    // state. getProfiles has to remain the first row, because the failure test takes front() and
    // sets its answers on /api/pos/profiles. The decoded query alone can be ambiguous: the page
    // value "abc&x=1" reads there like two pairs, and only the target, with page=abc%26x%3D1,
    // shows that it travelled as one. The target also fixes the order of the pairs, which the
    // sorted query hides.
    static const QList<Operation> table = {
        {"getProfiles", "GET", "/api/pos/profiles", "", "/api/pos/profiles", true,
         [](const POSClient &c) { return outcome(c.getProfiles()); }},
        {"getMasterData", "GET", "/api/pos/masterdata", "apiVersion=7&deviceId= macId&posProfileId=Main Till+1",
         "/api/pos/masterdata?apiVersion=7&deviceId=+macId&posProfileId=Main+Till%2B1", true,
         [](const POSClient &c) { return outcome(c.getMasterData(QStringLiteral(" macId"), QStringLiteral("Main Till+1"))); }},
        {"getMasterItemData", "GET", "/api/pos/masterdata/items", "page=abc&x=1&posProfileId=P1",
         "/api/pos/masterdata/items?posProfileId=P1&page=abc%26x%3D1", true,
         [](const POSClient &c) { return outcome(c.getMasterItemData(QStringLiteral("P1"), QStringLiteral("abc&x=1"))); }},
        {"getMasterItemPriceData", "GET", "/api/pos/masterdata/item-prices", "posProfileId=P1",
         "/api/pos/masterdata/item-prices?posProfileId=P1", true,
         [](const POSClient &c) { return outcome(c.getMasterItemPriceData(QStringLiteral("P1"))); }},
        {"getMasterCustomerData", "GET", "/api/pos/masterdata/customers", "page=c#2&posProfileId=P1",
         "/api/pos/masterdata/customers?posProfileId=P1&page=c%232", true,
         [](const POSClient &c) { return outcome(c.getMasterCustomerData(QStringLiteral("P1"), QStringLiteral("c#2"))); }},
        {"openShift", "POST", "/api/pos/shifts/open", "", "/api/pos/shifts/open", true,
         [](const POSClient &c) { return outcome(c.openShift(POSOpenShiftInputModel::fromDomainModel(clientProfile(), kTime))); }},
        {"closeShift", "POST", "/api/pos/shifts/SH/1?/close", "", "/api/pos/shifts/SH%2F1%3F/close", true,
         [](const POSClient &c) { return outcome(c.closeShift(QStringLiteral("SH/1?"), closing())); }},
        {"syncTransactions", "POST", "/api/pos/sync", "", "/api/pos/sync", false,
         [](const POSClient &c) {
             // The sale goes through its domain conversion here, so the golden body covers that
             // conversion as well as the request.
             return outcome(c.syncTransactions({POSSyncTransactionInputModel::fromDomainModel(queuedSale())}));
         }},
        {"createDraftInvoice", "POST", "/api/pos/create-update-validate-draft-invoice", "apiVersion=2",
         "/api/pos/create-update-validate-draft-invoice?apiVersion=2", true,
         [](const POSClient &c) { return outcome(c.createDraftInvoice(draft())); }},
        {"searchInvoices", "GET", "/api/pos/invoices",
         "count=20&customerName=Ali Hassan&from=2026-12-01&invoiceNumber=فاتورة/7&offset=40&posProfileId=MAIN-TILL&sort=date",
         "/api/pos/invoices?posProfileId=MAIN-TILL&offset=40&count=20&customerName=Ali+Hassan"
         "&invoiceNumber=%D9%81%D8%A7%D8%AA%D9%88%D8%B1%D8%A9%2F7&sort=date&from=2026-12-01",
         true, [](const POSClient &c) { return outcome(c.searchInvoices(invoiceSearch())); }},
        {"getInvoiceDetails", "GET", "/api/pos/invoice-details/INV#1/2", "apiVersion=3",
         "/api/pos/invoice-details/INV%231%2F2?apiVersion=3", true,
         [](const POSClient &c) { return outcome(c.getInvoiceDetails(QStringLiteral("INV#1/2"))); }},
        {"getStockItemsAvailability", "POST", "/api/pos/stock-item-availiabilty", "apiVersion=2",
         "/api/pos/stock-item-availiabilty?apiVersion=2", true,
         [](const POSClient &c) {
             return outcome(c.getStockItemsAvailability({QStringLiteral("PARA-500"), QStringLiteral("WATER-1L")},
                                                        QStringLiteral("MAIN-TILL"), QStringLiteral("POSWarehouse")));
         }},
        {"getCustomerBalance", "GET", "/api/pos/customers/CUST/1&2/balance", "PosProfileId=MAIN TILL",
         "/api/pos/customers/CUST%2F1%262/balance?PosProfileId=MAIN+TILL", true,
         [](const POSClient &c) { return outcome(c.getCustomerBalance(QStringLiteral("CUST/1&2"), QStringLiteral("MAIN TILL"))); }},
        {"createCustomer", "POST", "/api/pos/create-customer", "apiVersion=2", "/api/pos/create-customer?apiVersion=2", true,
         [](const POSClient &c) { return outcome(c.createCustomer(newCustomer())); }},
        {"updateCustomer", "POST", "/api/pos/update-customer", "", "/api/pos/update-customer", false,
         [](const POSClient &c) { return outcome(c.updateCustomer({QStringLiteral("CUST-1"), QStringLiteral("Line 1\nLine 2")})); }},
        {"updateCustomerAddress", "POST", "/api/pos/update-customer-address", "", "/api/pos/update-customer-address", true,
         [](const POSClient &c) { return outcome(c.updateCustomerAddress({QStringLiteral("ADDR-1"), address()})); }},
        {"createCustomerAddress", "POST", "/api/pos/add-customer-address", "", "/api/pos/add-customer-address", true,
         [](const POSClient &c) { return outcome(c.createCustomerAddress(address())); }},
        {"createCustomerEmail", "POST", "/api/pos/create-customer-email", "", "/api/pos/create-customer-email", false,
         [](const POSClient &c) { return outcome(c.createCustomerEmail({QStringLiteral("CUST-1"), QStringLiteral("a+b@example.com")})); }},
        {"createCustomerPhone", "POST", "/api/pos/create-customer-phone", "", "/api/pos/create-customer-phone", false,
         [](const POSClient &c) { return outcome(c.createCustomerPhone({QStringLiteral("CUST-1"), QStringLiteral("+201000000009")})); }},
        {"deleteCustomerAddress", "DELETE", "/api/pos/delete-customer-address", "addressId=A?1&customerId=C1",
         "/api/pos/delete-customer-address?customerId=C1&addressId=A%3F1", false,
         [](const POSClient &c) { return outcome(c.deleteCustomerAddress(QStringLiteral("C1"), QStringLiteral("A?1"))); }},
        {"deleteCustomerEmail", "DELETE", "/api/pos/delete-customer-email", "customerId=C1&email=a+b&c@example.com",
         "/api/pos/delete-customer-email?customerId=C1&email=a%2Bb%26c%40example.com", false,
         [](const POSClient &c) { return outcome(c.deleteCustomerEmail(QStringLiteral("C1"), QStringLiteral("a+b&c@example.com"))); }},
        {"deleteCustomerPhone", "DELETE", "/api/pos/delete-customer-phone", "customerId=C1&phone=+12+34",
         "/api/pos/delete-customer-phone?customerId=C1&phone=%2B12%2B34", false,
         [](const POSClient &c) { return outcome(c.deleteCustomerPhone(QStringLiteral("C1"), QStringLiteral("+12+34"))); }},
        {"getPaymentEntryMasterData", "GET", "/api/pos/payment-entries/master-data", "posProfileId=MAIN-TILL",
         "/api/pos/payment-entries/master-data?posProfileId=MAIN-TILL", true,
         [](const POSClient &c) { return outcome(c.getPaymentEntryMasterData(QStringLiteral("MAIN-TILL"))); }},
        {"submitPaymentEntry", "POST", "/api/pos/payment-entries", "", "/api/pos/payment-entries", true,
         [](const POSClient &c) { return outcome(c.submitPaymentEntry(paymentEntry())); }},
    };
    return table;
}

// Reads the expected body of an operation. Only the file is trimmed, so a newline at its end does
// not count but stray space in the sent body does. A file that cannot be opened gives a marker
// text that matches no JSON body, so the comparison fails with a visible reason.
QByteArray golden(const char *operation)
{
    // The data directory is a macro that must expand to a string literal, because it is joined
    // with the rest of the path at compile time.
    QFile file(QStringLiteral(VENDORA_TEST_DATA "/golden/%1.json").arg(QLatin1String(operation)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("<missing golden file>");
}

// GoogleTest creates a new fixture for each test, so the model and client start afresh, while the
// transfer time-out belongs to HttpTransport and has to be put back by hand.
class POSClientTest : public FakeServiceTest
{
protected:
    // The base set-up comes first because the routes are installed on its service. If installing
    // them fails, the assertion leaves SetUp before the sign-in and GoogleTest skips the test
    // body.
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        clearPreferences();
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        AppModel::LoginDetails details;
        details.token = kToken;
        // Awaited so that the token is in place before a test makes its first call.
        await(model.logIn(details));
    }

    // Restores the time-out that one test shortens. Doing it here rather than in that test covers
    // the case where the test ends early, and keeps the short limit from reaching later tests.
    void TearDown() override
    {
        HttpTransport::setTransferTimeout(kDefaultTimeout);
        FakeServiceTest::TearDown();
    }

    // Waits until the operation has ended. An exception from the call comes out of here, which is
    // what the EXPECT_THROW checks rely on.
    Outcome run(const Operation &operation) { return await(operation.call(client)); }

    // Read while the fixture is constructed, before a test body can change the setting, so it
    // holds the value to return to.
    const std::chrono::milliseconds kDefaultTimeout = HttpTransport::transferTimeout();
    // Must stay declared before the client, which is constructed from it. The in-memory store
    // keeps the test token out of the system's credential storage.
    AppModel model{std::make_shared<InMemoryCredentialStore>()};
    POSClient client{makeLogger(QStringLiteral("POSClientTest")), model};
};

} // namespace

// Checks the whole exchange for each row: one request, its address in both forms, its headers, its
// body and the shape of the result.
TEST_F(POSClientTest, EveryOperationSendsItsAddressHeadersAndBodyAndReadsItsAnswer)
{
    for (const Operation &operation : operations()) {
        SCOPED_TRACE(operation.name);
        // Forgets the previous row's request, so the count below belongs to this operation alone
        // and would reveal a repeated or extra request.
        service.clearRequests();
        const Outcome result = run(operation);
        EXPECT_TRUE(result.isSuccess);
        EXPECT_EQ(result.hasData, operation.answersData);

        const auto requests = service.requests();
        // Fatal on purpose, since front() on an empty list is undefined. It ends the whole loop,
        // so rows after a failing one are not checked.
        ASSERT_EQ(requests.size(), 1u);
        const FakeService::Request &sent = requests.front();
        EXPECT_EQ(sent.method, QLatin1String(operation.method));
        // The target shows the encoding itself and the path shows what the service makes of it.
        // For closeShift the id "SH/1?" must travel as SH%2F1%3F; unencoded, the slash would add a
        // path segment and the question mark would start the query.
        EXPECT_EQ(sent.target, operation.target);
        EXPECT_EQ(sent.path, operation.path);
        EXPECT_EQ(sent.query, operation.query);
        EXPECT_EQ(sent.header(QStringLiteral("authorization")), QStringLiteral("Bearer ") + kToken);
        EXPECT_EQ(sent.header(QStringLiteral("x-functions-key")), kFunctionsKey);
        // Compared with the language in force instead of a fixed code, so the check does not
        // depend on the machine's language.
        EXPECT_EQ(sent.header(QStringLiteral("accept-language")), AppLocalizations::currentLanguageCode());
        // Expected on GET and DELETE as well, although those send no body.
        EXPECT_EQ(sent.header(QStringLiteral("content-type")), QStringLiteral("application/json"));
        if (sent.method == QLatin1String("POST"))
            EXPECT_EQ(sent.body, golden(operation.name)) << sent.body.toStdString();
        else
            EXPECT_TRUE(sent.body.isEmpty());
    }
}

// A failure status with a JSON body comes back as a result, not as an exception. The message is
// taken from the first validation error, then from errorMessage, and is absent if neither is
// there.
TEST_F(POSClientTest, FailureStatusGivesTheFirstValidationMessageElseTheErrorMessage)
{
    // Holds both sources with different texts, so the result tells which one was used: "First" for
    // a validation error, "Other" for errorMessage, and "Second" if the order of the errors were
    // ignored.
    const QJsonObject twoErrors{{QStringLiteral("data"), QJsonValue::Null},
                                {QStringLiteral("errorMessage"), QStringLiteral("Other")},
                                {QStringLiteral("validationErrors"),
                                 QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("E1")}, {QStringLiteral("message"), QStringLiteral("First")}},
                                            QJsonObject{{QStringLiteral("message"), QStringLiteral("Second")}}}}};
    for (const Operation &operation : operations()) {
        SCOPED_TRACE(operation.name);
        service.onJson(QLatin1String(operation.method), operation.path, twoErrors, 400);
        const Outcome result = run(operation);
        EXPECT_FALSE(result.isSuccess);
        EXPECT_FALSE(result.hasData);
        // The customer creation never reads validation errors.
        EXPECT_EQ(result.error, QLatin1String(operation.name == std::string("createCustomer") ? "Other" : "First"));
    }
    // An empty list of validation errors must not hide errorMessage, so "Other" is expected.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/profiles"),
                   QJsonObject{{QStringLiteral("validationErrors"), QJsonArray{}}, {QStringLiteral("errorMessage"), QStringLiteral("Other")}}, 201);
    EXPECT_EQ(run(operations().front()).error, QStringLiteral("Other")) << "a 2xx other than 200 fails too";
    // With neither source in the body the call still fails, but without a message, so callers must
    // cope with a failed result whose error text is missing.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/profiles"), QJsonObject{}, 500);
    const Outcome bare = run(operations().front());
    EXPECT_FALSE(bare.isSuccess);
    EXPECT_EQ(bare.error, std::nullopt);
}

// Each operation runs twice against a 401: once bare, where the exception must reach the caller,
// and once through the policy, which must absorb it, sign out and return nothing.
TEST_F(POSClientTest, UnauthorizedSignsOutThroughThePolicy)
{
    FakePolicyPresenter presenter;
    // Captured by reference in the log-out callback, so it is declared before the policy and
    // outlives it.
    int logOuts = 0;
    const UnauthorizedHandler policy(presenter, [&]() -> QCoro::Task<> {
        ++logOuts;
        co_return;
    });
    for (const Operation &operation : operations()) {
        SCOPED_TRACE(operation.name);
        service.fault(QLatin1String(operation.method), operation.path, {.status = 401, .delay = 0ms});
        EXPECT_THROW(run(operation), UnauthorizedException);
        // The policy receives the task itself and yields an optional. The empty value tells the
        // caller that there is no result to use.
        auto guarded = policy.call(operation.call(client));
        EXPECT_EQ(await(std::move(guarded)), std::nullopt);
    }
    // Only the guarded calls count, so 24 operations give 24 log-outs and not 48. The bare calls
    // must not sign out by themselves.
    EXPECT_EQ(logOuts, operations().size());
    EXPECT_EQ(presenter.routes.count(QStringLiteral("/logout")), operations().size());
}

// A body that is not JSON throws even under status 500, whereas the same status with a JSON object
// gives a failed result. Callers therefore have to handle both forms.
TEST_F(POSClientTest, HtmlErrorPageFailsAsADecodingError)
{
    for (const Operation &operation : operations()) {
        SCOPED_TRACE(operation.name);
        service.fault(QLatin1String(operation.method), operation.path, {.status = 500, .delay = 0ms, .dropConnection = false, .nonJsonBody = true});
        EXPECT_THROW(run(operation), FormatException);
    }
}

// A connection cut without an answer surfaces as its own exception type and is not turned into a
// failed result.
TEST_F(POSClientTest, DroppedConnectionReachesTheCaller)
{
    for (const Operation &operation : operations()) {
        SCOPED_TRACE(operation.name);
        service.fault(QLatin1String(operation.method), operation.path, {.status = std::nullopt, .dropConnection = true});
        EXPECT_THROW(run(operation), ConnectionException);
    }
}

// The limit of 150 ms lies well below the delay of 500 ms, so the transfer gives up first. Waiting
// out the limit for 24 operations takes about 3.6 seconds, which is why it is kept short.
TEST_F(POSClientTest, SlowAnswerEndsAsATimeOut)
{
    HttpTransport::setTransferTimeout(150ms);
    for (const Operation &operation : operations()) {
        SCOPED_TRACE(operation.name);
        service.fault(QLatin1String(operation.method), operation.path, {.status = std::nullopt, .delay = 500ms});
        EXPECT_THROW(run(operation), TimeoutException);
    }
}

TEST_F(POSClientTest, AnswersAreReadAsUtf8UnlessTheyNameACharset)
{
    const QString path = QStringLiteral("/api/pos/shifts/open");
    // The content type names no charset here, so the Arabic id comes back intact only if the bytes
    // are read as UTF-8.
    service.on(QStringLiteral("POST"), path, {200, QStringLiteral(R"({"data":{"openShiftId":"وردية-1"}})").toUtf8(), "application/json"});
    const auto utf8 = await(client.openShift(POSOpenShiftInputModel::fromDomainModel(clientProfile(), kTime)));
    EXPECT_EQ(utf8.data->openShiftId, QStringLiteral("وردية-1"));

    service.on(QStringLiteral("POST"), path,
               {200, QStringLiteral(R"({"data":{"openShiftId":"Caf\u00e9"}})").toLatin1(), "application/json; charset=ISO-8859-1"});
    const auto latin1 = await(client.openShift(POSOpenShiftInputModel::fromDomainModel(clientProfile(), kTime)));
    EXPECT_EQ(latin1.data->openShiftId, QStringLiteral("Caf\u00e9"));
}

// The client must ask the model for the token at each call. If it kept the one from its first
// call, the second request would still carry the old token.
TEST_F(POSClientTest, EachCallSendsTheTokenOfThatMoment)
{
    await(client.getProfiles());
    const QString second = QStringLiteral("second");
    // The service learns the new token before the model signs in with it, so the next call is not
    // refused.
    service.acceptToken(second);
    AppModel::LoginDetails details;
    details.token = second;
    await(model.logIn(details));
    const auto created = await(client.createCustomer(newCustomer()));
    EXPECT_EQ(created.data->id, QStringLiteral("CUST-NEW"));
    EXPECT_EQ(created.data->customerName, QStringLiteral("منى إبراهيم"));
    const auto requests = service.requests();
    // Exactly two requests also shows that signing in, here and in SetUp, sends nothing to this
    // service.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header(QStringLiteral("authorization")), QStringLiteral("Bearer ") + kToken);
    EXPECT_EQ(requests[1].header(QStringLiteral("authorization")), QStringLiteral("Bearer ") + second);
}

// Each case makes a call with personal values and searches the captured log for them. The calls
// must also succeed, so the masking is checked on the ordinary path.
TEST_F(POSClientTest, WhatTheCashierTypedAboutACustomerStaysOutOfTheLog)
{
    // Sets the optional fields that newCustomer() leaves out, because the cases below dereference
    // them and expect each to be masked.
    POSCustomerCreationModel typed = newCustomer();
    typed.customerName = QStringLiteral("Mona Ibrahim");
    typed.email = QStringLiteral("mona@example.com");
    typed.emails = {QStringLiteral("mona.work@example.com")};
    typed.nationalId = QStringLiteral("29001011234567");
    CustomerAddressInputModel home = address();
    home.addressLine1 = QStringLiteral("7 Tahrir Square");
    home.addressLine2 = QStringLiteral("Flat 12");
    SearchInvoicesQuery search = invoiceSearch();
    search.customerName = QStringLiteral("Samir Fawzy");
    search.customerMobile = QStringLiteral("01099998888");
    struct Case
    {
        const char *name;
        // A function and not a task, because a QCoro task starts running when it is created, which
        // would be before the log capture exists. The functions refer to the local inputs above,
        // which outlive the loop.
        std::function<QCoro::Task<Outcome>()> call;
        // The operation's own line, still written, with the request's id beside the masked values.
        QString line;
        // Searched for literally, so values that would be encoded in an address are given as parts
        // that survive it. "Samir Fawzy" would appear as Samir+Fawzy, so the two words are listed
        // separately, and the e-mail case looks for the domain after the @.
        QStringList typed;
    } const cases[] = {
        {"create", [&] { return outcome(client.createCustomer(typed)); }, QStringLiteral("JSON INPUT: "),
         {typed.customerName, typed.mobileNo, typed.phones[0], *typed.email, typed.emails[0], *typed.nationalId}},
        {"address", [&] { return outcome(client.createCustomerAddress(home)); }, QStringLiteral("\"customerId\":\"CUST-1\""),
         {home.addressLine1, *home.addressLine2}},
        {"phone", [&] { return outcome(client.createCustomerPhone({QStringLiteral("CUST-1"), QStringLiteral("+201000000009")})); },
         QStringLiteral("\"customerId\":\"CUST-1\""), {QStringLiteral("201000000009")}},
        {"deleted e-mail", [&] { return outcome(client.deleteCustomerEmail(QStringLiteral("C1"), QStringLiteral("ali@example.com"))); },
         QStringLiteral("customerId=C1"), {QStringLiteral("example.com")}},
        {"search", [&] { return outcome(client.searchInvoices(search)); }, QStringLiteral("posProfileId=MAIN-TILL"),
         {QStringLiteral("Samir"), QStringLiteral("Fawzy"), search.customerMobile}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps lines of earlier calls out of the search.
        LogCapture capture;
        EXPECT_TRUE(await(c.call()).isSuccess);
        const QString log = capture.lines().join(QLatin1Char('\n'));
        // Without this check, a log that is empty or lacks the operation's line would pass the
        // search below.
        EXPECT_TRUE(log.contains(c.line)) << log.toStdString();
        for (const QString &value : c.typed)
            EXPECT_FALSE(log.contains(value)) << value.toStdString() << "\n" << log.toStdString();
    }
}
