/*
 * Takes the return of one invoice through its stages against a real till database and a fake
 * service: "initial" until the invoice loads, "loaded" while the cart is edited and checked,
 * "created" when a submit got no answer, and "submitted" once the service took it. validated()
 * covers the load and the check, pay() fills in the refund, and createTransaction() stores, sends,
 * restocks and prints. The results are read from three sides: the controller's state, the requests
 * the service holds, and the records and stock in the till's store.
 */
#include "pos_v3/invoices/pos_return_invoice_controller.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/helpers/receipt_cart.h"
#include "pos_v3/helpers/receipt_values.h"
#include "pos_v3/helpers/mustache_template.h"

#include "pos_v3/database/pos_database.h"
#include "pos_v3/database/repositories/pos_item_repository.h"
#include "pos_v3/database/repositories/pos_profile_setting_repository.h"
#include "pos_v3/database/repositories/pos_transaction_repository.h"
#include "pos_v3/helpers/print_service.h"
#include "draft_invoice_desk.h"
#include "issued_invoices.h"
#include "return_ledger.h"
#include "controls/print_helper.h"
#include "pos_v3/controllers/pos_printer_controller.h"
#include "pos_v3/managers/pos_transaction_manager.h"
#include "support/screenshots.h"
#include "support/test_time.h"
#include "support/fake_online_flag.h"
#include "support/fake_policy_presenter.h"
#include "support/held_answers.h"
#include "support/manual_clock.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"
#include "sync_ledger.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

using namespace POSSessionFixture;

namespace {

using Controller = POSReturnInvoiceController;

// Ends in the default invoice id of make(). A controller made for another id asks another path,
// and this answer does not serve it.
const QString kDetails = QStringLiteral("/api/pos/invoice-details/INV-0001");

// Stock is counted in the default unit, and Box is the one other unit the item knows, worth 12 of
// them. The group Drugs is the one the restricted-return test locks.
POSItem itemWithStock(const QString &code, double stock)
{
    POSItem item(code, code + QStringLiteral(" title"));
    item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
    item.priceListRate = 12.5;
    item.quantity = stock;
    item.defaultUOM = QStringLiteral("Unit");
    item.uoms = {ItemUnitOfMeasurement{code, QStringLiteral("Box"), 12}};
    return item;
}

// The rate equals the list rate, so the line itself has no discount. Serial number and returnable
// quantity are left out, and the tests that turn on them insert them.
QJsonObject invoiceLine(const QString &id, const QString &title, double quantity, const QString &uom)
{
    return QJsonObject{{"id", id}, {"title", title}, {"quantity", quantity}, {"rate", 10}, {"priceListRate", 10}, {"taxes", QJsonArray()},
                       {"uom", uom}};
}

// The grand total less the outstanding amount is what the customer has paid, which caps the
// refund. The default of 50 matches the lines of twoLines(), 2 x 10 and 3 x 10.
QJsonObject returnableDetails(double outstanding, QJsonArray lines, double grandTotal = 50)
{
    const QJsonObject customer{{"id", "CUST-1"},           {"title", "Ali Hassan"},   {"territory", QJsonObject{{"id", "Cairo"}, {"title", "Cairo"}}},
                               {"customerGroup", QJsonObject{{"id", "Retail"}, {"title", "Retail"}}},
                               {"customerType", QJsonObject{{"id", "Individual"}, {"title", "Individual"}}},
                               {"totalUnpaid", 0},        {"creditLimit", 0}};
    return QJsonObject{{"data", QJsonObject{{"invoiceId", "INV-0001"},
                                            {"grandTotal", grandTotal},
                                            {"additionalDiscountPercent", 0},
                                            {"outstandingAmount", outstanding},
                                            {"currency", QJsonObject{{"id", "EGP"}, {"title", "Egyptian Pound"}}},
                                            {"customer", customer},
                                            {"items", lines}}},
                       {"errorMessage", QJsonValue()},
                       {"validationErrors", QJsonArray()}};
}

// An invoice that took `percent` off its total.
QJsonObject discountedDetails(double percent, QJsonArray lines)
{
    // A total of 100000 with nothing outstanding keeps the cap on the refund far above any return
    // in the discount cases. The data object is a copy, so it has to be inserted back after the
    // change.
    QJsonObject details = returnableDetails(0, std::move(lines), 100000);
    QJsonObject data = details.value("data").toObject();
    data.insert("additionalDiscountPercent", percent);
    details.insert("data", data);
    return details;
}

// A strip at 11.99 with 14 % VAT on top comes to 13.67.
QJsonObject strips(double quantity)
{
    // The tax is rounded on the line and not per strip: four strips come to 54.6744, so 54.67, and
    // not 4 x 13.67 = 54.68. Both rates are replaced together, or the difference would read as a
    // discount on the line.
    QJsonObject line = invoiceLine("PARA-500", "Paracetamol", quantity, "Unit");
    line.insert("rate", 11.99);
    line.insert("priceListRate", 11.99);
    line.insert("taxes", QJsonArray{QJsonObject{{"id", "VAT"}, {"title", "VAT"}, {"taxPercent", 14}, {"taxIncluded", false}}});
    return line;
}

// Carries no tax, so totals can be followed by hand: 12 bottles are 87.00.
QJsonObject bottles(double quantity)
{
    QJsonObject line = invoiceLine("WATER-1L", "Water", quantity, "Unit");
    line.insert("rate", 7.25);
    line.insert("priceListRate", 7.25);
    return line;
}

// The first line is in a unit the stored item can convert, the second in one it does not know.
// Order and quantities match those of draftReply(), where they come back negative.
QJsonArray twoLines()
{
    return QJsonArray{invoiceLine("PARA-500", "Paracetamol", 2, "Box"), invoiceLine("WATER-1L", "Water", 3, "Bottle")};
}

// The service answers a return with negative quantities and totals.
QByteArray draftReply()
{
    const auto line = [](const QString &id, double quantity, const QString &uom) {
        return QJsonObject{{"id", id},           {"quantity", quantity}, {"priceListRate", -10}, {"discountPercentage", 0},
                           {"discountAmount", 0}, {"isOffer", false},     {"maxDiscountPercent", 0}, {"unitOfMeasurement", uom},
                           {"rate", -10}};
    };
    // The totals are fixed and do not follow what was sent. Tests whose amounts depend on the
    // lines returned replace this answer with the one from DraftInvoiceDesk.
    const QJsonObject reply{{"data", QJsonObject{{"invoiceId", "DRAFT-R1"},
                                                 {"maxGrandTotalDiscountAmount", 0},
                                                 {"maxGrandTotalDiscountPercent", 0},
                                                 {"netTotal", -40.0},
                                                 {"additionalDiscountPercent", 0},
                                                 {"discountAmount", 0},
                                                 {"additionalDiscountType", "Grand Total"},
                                                 {"totalQuantity", -5},
                                                 {"itemsTotal", -40.0},
                                                 {"grandTotal", -40.0},
                                                 {"currency", "EGP"},
                                                 {"items", QJsonArray{line("PARA-500", -2, "Box"), line("WATER-1L", -3, "Bottle")}},
                                                 {"taxes", QJsonArray{QJsonObject{{"id", "VAT"}, {"amount", -2.0}}}}}},
                            {"errorMessage", QJsonValue()},
                            {"validationErrors", QJsonArray()}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// A signed-in till with two stored items against the fake service, whose draft endpoint holds
// each submitted return once.
class POSReturnInvoiceControllerTest : public POSServiceTest
{
public:
    // The base goes first because the sign-in and the answers below need its service and model.
    // The till is opened before the tests make a controller, since the controller takes its
    // session, sender and items from it.
    void SetUp() override
    {
        POSServiceTest::SetUp();
        useEnglish();
        AppModel::LoginDetails cashier;
        cashier.token = FakeServiceTest::kToken;
        cashier.userId = kUser;
        cashier.fullName = QStringLiteral("Cashier One");
        await(model.logIn(cashier));
        const TOTPOutputModel totp{QStringLiteral("KEY"), 30, true};
        await(model.updateFeatures({FeatureOutputModel{Controller::reprintFeature, QStringLiteral("Reprint"), totp},
                                    FeatureOutputModel{Controller::restrictedReturnFeature, QStringLiteral("Restricted"), totp}}));
        // Stands in for the supervisor, so no real code is worked out. It reads the flag at the
        // moment it is asked, which lets a test refuse first and approve later on the same
        // controller.
        model.setOneTimeCodePrompt([this](const FeatureOutputModel &feature) -> QCoro::Task<bool> {
            codesAsked << feature.id.value_or(QString());
            co_return supervisorApproves;
        });
        // This till refunds by cash or card.
        openTill({true, true});
        ledger.install(service, draftReply());
        service.onJson("GET", kDetails, returnableDetails(0, twoLines()));
        // Every receipt sent through this printer is written to the same file in the temporary
        // folder, so a test that wants to keep one must copy it before the next is printed.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder.filePath(QStringLiteral("receipt.pdf")));
    }

    void TearDown() override
    {
        // The till is closed first, while the things the base fixture set up are still there for
        // whatever it has running.
        till.reset();
        POSServiceTest::TearDown();
    }

    // A till whose cash and card are allowed in returns as `refunds` says.
    void openTill(std::pair<bool, bool> refunds)
    {
        // Method 0 is cash and method 1 is card, the same order pay() writes to. With the
        // profile's own sales taxes cleared, a tax seen on a return line at this till has come
        // with the invoice.
        POSProfileData profile = profileData();
        profile.salesTaxes.clear();
        profile.deviceName = QStringLiteral("Till 1");
        profile.receiptPrintFormat = QStringLiteral("<html><body>{{grandTotal}}</body></html>");
        profile.paymentMethods[0].allowInReturns = refunds.first;
        profile.paymentMethods[1].allowInReturns = refunds.second;
        // Resetting first ends the old till before the new one is built. The assignment alone
        // would construct the second while the first was still alive.
        till.reset();
        till = std::make_unique<Till>(profile);
        // An invoice line loads only if its item is stored at the till, so a new till needs the
        // two items before a return can be loaded.
        saveItems({itemWithStock("PARA-500", 100), itemWithStock("WATER-1L", 30)});
    }

    // Makes the controller without loading anything, so a test can still change the served
    // invoice. The sender comes from the till's manager and not from the controller, which is why
    // a request can outlast the screen that started it.
    std::unique_ptr<Controller> make(const QString &invoiceId = QStringLiteral("INV-0001"))
    {
        Controller::Services services{
            .appModel = &model,
            .presenter = &presenter,
            .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }),
            .onlineSource = &online,
            .deviceId = []() -> QCoro::Task<QString> { co_return QStringLiteral("DEVICE-1"); },
            .printService = std::make_shared<PrintService>(printer, [side = printerSide](QPrinter &) -> QCoro::Task<bool> {
                // Answers in place of the print dialog. No window opens, and the count is how the
                // tests see that a receipt went to print.
                ++side->dialogs;
                co_return side->answers;
            }),
            .sender = &till->manager->ensureSender({.client = std::make_shared<const POSClient>(makeLogger("sender"), model),
                                                    .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; })}),
        };
        return std::make_unique<Controller>(std::move(services), invoiceId, makeLogger("test"), till->session);
    }

    // Loaded and checked by the service: the return's grand total is 40.
    std::unique_ptr<Controller> validated()
    {
        auto controller = make();
        await(controller->initialize());
        // EXPECT is used here because a function that returns a value cannot hold an ASSERT. A
        // failure is recorded, but the calling test runs on with the controller it gets.
        EXPECT_EQ(controller->stage(), "loaded");
        await(controller->validate());
        EXPECT_TRUE(controller->isValidated());
        return controller;
    }

    // Saving an item under a code that is already stored replaces its stock, and one test uses
    // this to imitate sales made elsewhere.
    void saveItems(QList<POSItem> items)
    {
        auto repository = await(till->manager->databaseController().getPOSItemRepository());
        await(repository->saveItems(std::move(items)));
    }

    // The item must still be stored: the result is dereferenced without a check, so do not ask for
    // one a test has deleted.
    double stockOf(const QString &code)
    {
        auto repository = await(till->manager->databaseController().getPOSItemRepository());
        return await(repository->tryGetById(code))->quantity;
    }

    // Lists the shift's records that the service has confirmed. A return whose answer is still
    // awaited is not among them.
    QList<POSTransaction> synced()
    {
        auto repository = await(till->manager->databaseController().getPOSTransactionRepository());
        return await(repository->getSyncedShiftTransactions(QStringLiteral("SHIFT-1")));
    }

    static void pay(Controller &controller, double cash, double card = 0)
    {
        const auto loaded = controller.stateAs<POSReturnInvoiceLoadedState>();
        loaded->paymentLines()->setAmount(0, cash);
        loaded->paymentLines()->setAmount(1, card);
    }

    std::unique_ptr<Till> till;
    // Keeps the submitted returns by their local id and counts how often each arrived, so a resend
    // shows as a second arrival and not as a second return.
    ReturnLedger ledger;
    FakePolicyPresenter presenter;
    FakeOnlineFlag online;
    QTemporaryDir folder;
    std::shared_ptr<QPrinter> printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // The feature ids in the order they were asked for. Comparing the whole list shows which code
    // was wanted and that it was asked for once.
    QStringList codesAsked;
    bool supervisorApproves = true;
    // A receipt may still print after its test: what its dialog reaches outlives the fixture.
    struct PrinterSide
    {
        int dialogs = 0;
        bool answers = true;
    };
    std::shared_ptr<PrinterSide> printerSide = std::make_shared<PrinterSide>();
    // These two are shorthand for the shared struct. Members are initialised in the order they are
    // declared, so both must stay below printerSide.
    int &printDialogs = printerSide->dialogs;
    bool &printerAnswers = printerSide->answers;
};

// Covers refusals, lost or unreadable answers, and two good answers the till cannot use. Each must
// leave the screen at its first stage, no longer loading, with the reason on it.
TEST_F(POSReturnInvoiceControllerTest, ALoadThatFailsSaysWhy)
{
    struct Case
    {
        const char *name;
        std::function<void()> breakService;
        QString error;
    };
    const QString serverError = QStringLiteral("The server could not process the request. Please try again later.");
    // A text from the service is shown as it is, and without one the general message stands in.
    // The last two rows are well-formed replies: GHOST is not stored at this till, and an invoice
    // without lines leaves nothing to return.
    const QList<Case> cases{
        {"refused",
         [&] { service.onJson("GET", kDetails, QJsonObject{{"data", QJsonValue()}, {"errorMessage", "Invoice is locked"}}, 400); },
         "Invoice is locked"},
        {"refused without text", [&] { service.onJson("GET", kDetails, QJsonObject{{"data", QJsonValue()}}, 400); }, serverError},
        {"answered without data", [&] { service.onJson("GET", kDetails, QJsonObject{{"data", QJsonValue()}}); }, serverError},
        {"connection lost",
         [&] {
             FakeService::Fault drop;
             drop.dropConnection = true;
             service.fault("GET", kDetails, drop);
         },
         serverError},
        {"not JSON",
         [&] {
             FakeService::Fault html;
             html.nonJsonBody = true;
             service.fault("GET", kDetails, html);
         },
         serverError},
        {"an item of another branch",
         [&] { service.onJson("GET", kDetails, returnableDetails(0, {invoiceLine("GHOST", "Ghost syrup", 1, "Unit")})); },
         "Ghost syrup not found!, Probably returning invoice from another branch. Returning invoice from another branch isn't "
         "supported yet!"},
        {"no lines", [&] { service.onJson("GET", kDetails, returnableDetails(0, {})); }, "This invoice has no items to return"},
    };
    for (const Case &c : cases) {
        // Without this, the fault set by one case would still be in force for the next.
        service.clearFaults();
        c.breakService();
        const auto controller = make();
        await(controller->initialize());
        EXPECT_EQ(controller->stage(), "initial") << c.name;
        // A failed load has to switch the loading flag off as well, or the screen would show its
        // error and go on waiting.
        const auto state = controller->stateAs<POSTransactionsInitialState>();
        EXPECT_FALSE(state->isLoading()) << c.name;
        EXPECT_EQ(state->errorTextOrEmpty(), c.error) << c.name;
    }
}

TEST_F(POSReturnInvoiceControllerTest, TheServiceCheckTurnsNegativeReplyValuesIntoThePositiveReturnCart)
{
    const auto controller = validated();
    const auto loaded = controller->stateAs<POSReturnInvoiceLoadedState>();
    const POSCart &cart = loaded->cart();
    ASSERT_EQ(cart.lines().size(), 2);
    // The reply has -2 at -10 for this line. Both signs are turned, so the cart shows 2 at 10 and
    // not a negative quantity with a positive rate.
    EXPECT_EQ(cart.lines().at(0)->enteredQuantity(), 2);
    EXPECT_EQ(cart.lines().at(0)->enteredRate(), 10);
    EXPECT_EQ(cart.lines().at(1)->enteredQuantity(), 3);
    // The lines alone would add up to 50. The 40 is the reply's grandTotal of -40 with its sign
    // turned, so the cart takes its total from the service.
    EXPECT_EQ(cart.grandTotal(), 40);
    EXPECT_EQ(controller->draftInvoiceId(), "DRAFT-R1");
    // A check and a submit go to the same address and differ in isSubmit, so a test has to look at
    // that flag to know which one it caught.
    const QJsonObject sent = service.requestsTo("POST", "/api/pos/create-update-validate-draft-invoice").back().json().toObject();
    EXPECT_TRUE(sent.value("isReturn").toBool());
    EXPECT_FALSE(sent.value("isSubmit").toBool());
    EXPECT_EQ(sent.value("returnedInvoiceId").toString(), "INV-0001");

    // Lowering a line to 0 removes it; the return must be checked again.
    controller->selectLine(1);
    // The most that can be returned is the invoice line's quantity. The open line editor also
    // holds the back button, which is free again once the line is gone.
    EXPECT_EQ(controller->getMaxReturnedLineQty(), 3);
    EXPECT_TRUE(controller->disableBackButton());
    const CartLinePtr water = controller->selectedLine();
    water->setEnteredQuantity(0);
    await(controller->checkQuantity(water));
    // Lets queued work run, so that the removed line, the lost check and the closed editor have
    // all reached the controller before they are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(cart.lines().size(), 1);
    EXPECT_FALSE(controller->isValidated());
    EXPECT_FALSE(controller->disableBackButton());
}

// After a live switch of language the store gives the currency's id, while the invoice's lines
// carry its title as the service sent it: the return names its currency one way throughout.
TEST_F(POSReturnInvoiceControllerTest, AfterALiveSwitchOfLanguageTheReturnNamesItsCurrencyOneWay)
{
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));
    const auto controller = validated();
    const auto loaded = controller->stateAs<POSReturnInvoiceLoadedState>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(controller->currencyTitle(), QStringLiteral("Egyptian Pound"));
    // Looks at both sets of lines, those loaded with the invoice and those in the cart after the
    // service's check, since each could carry a different name.
    for (const QList<CartLinePtr> &lines : {loaded->invoiceLines(), loaded->cart().lines()})
        for (const CartLinePtr &line : lines)
            EXPECT_EQ(line->currency.title, QStringLiteral("Egyptian Pound")) << line->lineNumber;
    // The language is held by one instance for the whole process, so it is put back here. Should
    // the assert above end the test early, SetUp sets English again for the next test of this
    // class.
    useEnglish();
}

// The service answers the lines in the order sent: after the first line left, the water the
// service gives back is still the invoice's second line, with its maximum and its taxes.
TEST_F(POSReturnInvoiceControllerTest, ARecheckedLineKeepsItsInvoiceLinesMaximumAndTaxes)
{
    // Only the second invoice line has a tax and its maximum differs from the first line's, so a
    // mix-up of the two would show in both values.
    QJsonObject water = invoiceLine("WATER-1L", "Water", 3, "Bottle");
    water.insert("taxes", QJsonArray{QJsonObject{{"id", "VAT"}, {"title", "VAT"}, {"taxPercent", 14}, {"taxIncluded", false}}});
    service.onJson("GET", kDetails, returnableDetails(0, QJsonArray{invoiceLine("PARA-500", "Paracetamol", 2, "Box"), water}));
    QJsonObject reply = QJsonDocument::fromJson(draftReply()).object();
    QJsonObject data = reply.value("data").toObject();
    data.insert("items", QJsonArray{data.value("items").toArray().at(1)});
    reply.insert("data", data);
    // Takes the place of the two-line answer installed by SetUp, and has to be there before the
    // return is checked.
    ledger.install(service, QJsonDocument(reply).toJson(QJsonDocument::Compact));

    const auto controller = make();
    await(controller->initialize());
    controller->removeItem(0);
    await(controller->validate());
    ASSERT_TRUE(controller->isValidated());
    const POSCart &cart = controller->stateAs<POSReturnInvoiceLoadedState>()->cart();
    ASSERT_EQ(cart.lines().size(), 1);
    ASSERT_EQ(cart.lines().first()->lineTaxes.size(), 1);
    EXPECT_EQ(cart.lines().first()->lineTaxes.first().percent, 14);
    controller->selectLine(0);
    EXPECT_EQ(controller->getMaxReturnedLineQty(), 3);
}

// The return gives back the invoice's percent of the lines returned, however the cashier changed
// them: on screen, in what is sent, and in cents that add up to the refund the service accepts.
TEST_F(POSReturnInvoiceControllerTest, TheReturnsDiscountIsTheInvoicesPercentOfTheLinesReturned)
{
    // The service charges the VAT the invoice charged.
    serveCatalogue(profileData(), {itemWithStock("PARA-500", 100), itemWithStock("WATER-1L", 30)});
    // From here the totals follow the lines sent, where the ledger's fixed reply would give 40 for
    // every case.
    DraftInvoiceDesk::install(service);
    using Step = std::function<void(Controller &)>;
    // Builds a step to be run later, so the values are captured by copy. The line is looked up
    // when the step runs, which means a position counts the lines still in the cart after earlier
    // steps.
    const auto quantity = [](int position, double returned) -> Step {
        return [=](Controller &controller) {
            const CartLinePtr line = controller.stateAs<POSReturnInvoiceLoadedState>()->cart().lines().at(position);
            line->setEnteredQuantity(returned);
            await(controller.checkQuantity(line));
        };
    };
    const auto remove = [](int position) -> Step { return [=](Controller &controller) { controller.removeItem(position); }; };
    struct Case
    {
        const char *name;
        double percent;
        QJsonArray invoice;
        QList<Step> steps;
        // What the cart must show after the last check, tax included, in the invoice's currency.
        double total, discount, grandTotal;
    };
    // The percent is taken of what is returned: 20 % of 13.67 is 2.73, leaving 10.94. In the
    // second row the whole sale came to 10177.34, so its discount of about 1017 carried over as an
    // amount would far exceed the one strip returned.
    const QList<Case> cases{
        {"20 % on four strips, one returned", 20, {strips(4)}, {quantity(0, 1)}, 13.67, 2.73, 10.94},
        {"10 % on a large sale, one strip returned", 10, {strips(2), bottles(1400)}, {remove(1), quantity(0, 1)}, 13.67, 1.37, 12.30},
        {"a line removed", 20, {strips(4), bottles(12)}, {remove(0)}, 87, 17.40, 69.60},
        {"lowered, then raised back", 20, {strips(4)}, {quantity(0, 1), quantity(0, 4)}, 54.67, 10.93, 43.74},
        {"nothing changed", 20, {strips(4)}, {}, 54.67, 10.93, 43.74},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.onJson("GET", kDetails, discountedDetails(c.percent, c.invoice));
        const auto controller = make();
        await(controller->initialize());
        ASSERT_EQ(controller->stage(), "loaded");
        for (const Step &step : c.steps) {
            step(*controller);
            // The change reaches the controller as the cashier's next press would find it.
            QCoreApplication::processEvents();
            // Checking after each step, and not once at the end, makes "lowered, then raised back"
            // start its second step from the lines and discount the first check left behind.
            await(controller->validate());
        }
        // A case without steps never entered the loop above, and a return has to be checked before
        // it can be expected to count as validated.
        if (c.steps.isEmpty())
            await(controller->validate());
        ASSERT_TRUE(controller->isValidated());
        const POSCart &cart = controller->stateAs<POSReturnInvoiceLoadedState>()->cart();
        EXPECT_DOUBLE_EQ(cart.total(), c.total);
        EXPECT_DOUBLE_EQ(cart.discountValue(), c.discount);
        EXPECT_DOUBLE_EQ(cart.discountPercent(), c.percent);
        EXPECT_DOUBLE_EQ(cart.grandTotal(), c.grandTotal);
        // Compared in whole cents, because a difference of doubles such as 13.67 - 2.73 need not
        // equal 10.94 exactly. Here it is 1367 - 273 = 1094.
        EXPECT_EQ(std::lround(cart.total() * 100) - std::lround(cart.discountValue() * 100), std::lround(cart.grandTotal() * 100));
        const QJsonObject checked = service.requestsTo("POST", "/api/pos/create-update-validate-draft-invoice").back().json().toObject();
        EXPECT_DOUBLE_EQ(checked.value("grandTotalDiscountValue").toDouble(), c.discount);
        EXPECT_DOUBLE_EQ(checked.value("grandTotalDiscountPercentage").toDouble(), c.percent);

        pay(*controller, c.grandTotal);
        await(controller->createTransaction());
        EXPECT_EQ(controller->stage(), "submitted") << presenter.toasts.join(u'|').toStdString();
        // The newest request is now the submit. It must repeat the discount the check agreed on
        // and not one worked out afresh from the invoice.
        const QJsonObject submitted = service.requestsTo("POST", "/api/pos/create-update-validate-draft-invoice").back().json().toObject();
        EXPECT_TRUE(submitted.value("isSubmit").toBool());
        EXPECT_DOUBLE_EQ(submitted.value("grandTotalDiscountValue").toDouble(), c.discount);
        // The stored record, and the receipt printed from it, carry the discount taken: its rows add up.
        const auto done = controller->stateAs<POSReturnInvoiceSubmittedState>();
        ASSERT_TRUE(done);
        // The same till serves all the cases, so the returns of earlier ones are in this list too
        // and the record has to be found by its id.
        const QList<POSTransaction> kept = synced();
        const auto stored = std::ranges::find(kept, done->transaction.posTransactionId, &POSTransaction::posTransactionId);
        ASSERT_NE(stored, kept.end());
        EXPECT_DOUBLE_EQ(stored->grandTotalDiscountValue, c.discount);
        EXPECT_DOUBLE_EQ(stored->grandTotalDiscountPercentage, c.percent);
        // A template of just the three amounts makes the comparison exact: for the first case it
        // has to print 13.67 2.73 10.94.
        const QString printed =
            MustacheTemplate::render(QStringLiteral("{{taxed_total}} {{total_discount_value}} {{grand_total}}"),
                                     ReceiptValues::build(QStringLiteral("Cashier One"), ReceiptCart::fromCart(done->cart()),
                                                          *done->invoice().customer, false, *stored));
        EXPECT_EQ(printed, asFixed(c.total) + u' ' + asFixed(c.discount) + u' ' + asFixed(c.grandTotal));
        presenter.toasts.clear();
    }
}

// What a receipt prints on the rows of its lines and of its totals, in cents.
struct PrintedRows
{
    QList<qint64> lines;
    // The -1 marks a row the receipt did not print, so a missing discount row fails the comparison
    // and is not taken for a discount of zero.
    qint64 total = -1;
    qint64 discount = -1;
    qint64 grandTotal = -1;
};

// Reads the receipt as a customer would, row by row, and so catches amounts that are right in the
// cart but rounded differently on paper.
PrintedRows printedRowsOf(const QString &html)
{
    PrintedRows rows;
    // Matches a row of a label cell, an optional plain middle cell and a last cell with an amount
    // of two decimals, bold or not. Rows whose last cell holds anything else are passed over.
    const QRegularExpression row(QStringLiteral("<tr[^>]*><td[^>]*>(.*?)</td>(?:<td[^>]*>[^<]*</td>)?<td[^>]*>(?:<b>)?(\\d+\\.\\d\\d)(?:</b>)?</td></tr>"));
    for (const QRegularExpressionMatch &found : row.globalMatch(html)) {
        const QString label = found.captured(1);
        // Rounded and not cut off, since an amount times 100 can land just below the whole cent.
        const qint64 cents = std::llround(found.captured(2).toDouble() * 100);
        // The payments follow the grand total.
        if (label.contains(QStringLiteral("Grand total"))) {
            rows.grandTotal = cents;
            break;
        }
        // Discount is tested first, so a label holding both words counts as the discount. A row
        // that is neither is taken for goods and goes into the sum of the lines.
        if (label.contains(QStringLiteral("Discount")))
            rows.discount = cents;
        else if (label.contains(QStringLiteral("Total")))
            rows.total = cents;
        else
            rows.lines << cents;
    }
    return rows;
}

// A sale on this till of two strips, each on a line of its own, and a bottle at 10 % off: 35.60 less
// 3.56, 32.04 paid. Returned against its invoice in three parts, the returns give back exactly what
// was paid: each part its lines' share of the discount, the last what is left of it. So say the
// screen, the records stored and sent, and the receipts printed with the demo's template, each adding up.
TEST_F(POSReturnInvoiceControllerTest, ReturnedInThreePartsAnInvoiceGivesBackToTheCentWhatWasPaid)
{
    POSProfileData profile = profileData();
    // The first tax goes on top of the price, the second is already inside it. A strip at 12 holds
    // 12 / 1.005 = 11.94 without the stamp, and 14 % of that on top of 12 makes 13.67. A bottle at
    // 7.25 comes to 8.26 the same way, and the three lines to 35.60.
    profile.salesTaxes = {SalesTax(QStringLiteral("VAT"), QStringLiteral("VAT"), 14, false),
                          SalesTax(QStringLiteral("STAMP"), QStringLiteral("Stamp"), 0.5, true)};
    POSItem strip = itemWithStock("PARA-500", 100);
    strip.priceListRate = 12;
    POSItem bottle = itemWithStock("WATER-1L", 30);
    bottle.priceListRate = 7.25;
    serveCatalogue(profile, {strip, bottle});
    // The service is asked directly, without a request over the network, because the template has
    // to be in the profile before the till is built from it.
    FakeService::Request askProfile;
    askProfile.method = QStringLiteral("GET");
    askProfile.path = askProfile.target = QStringLiteral("/api/pos/masterdata");
    profile.receiptPrintFormat = QJsonDocument::fromJson(service.answer(askProfile)->body)["data"]["printFormat"].toString();
    // If the template printed no discount, the rows compared further down would prove nothing, so
    // the test stops here.
    ASSERT_TRUE(profile.receiptPrintFormat.contains(QStringLiteral("total_discount_value")));
    profile.deviceName = QStringLiteral("Till 1");
    // Refunded by cash or card, as the other returns of these tests.
    for (POSPaymentMethod &method : profile.paymentMethods)
        method.allowInReturns = true;
    // Does what openTill() does, but with this test's own profile and with the two items at their
    // changed prices.
    till.reset();
    till = std::make_unique<Till>(profile);
    saveItems({strip, bottle});
    // Three layers that lean on each other: the desk answers the drafts, the ledger keeps those
    // submitted, and the invoices are issued from what the ledger keeps, less what has been
    // returned.
    DraftInvoiceDesk::install(service);
    SyncLedger held;
    held.holdSubmittedDrafts(service);
    IssuedInvoices invoices(held);
    invoices.install(service);
    // The receipt printed last, kept beside the screenshots with a picture of it to look at; and what
    // the template prints of a record and its cart.
    const auto keepPrinted = [this](const QString &name) {
        const QString printed = folder.filePath(QStringLiteral("receipt.pdf"));
        const QString kept = Screenshots::outputDir() + u'/' + name;
        // QFile::copy does not overwrite, so a file left by an earlier run has to go first or the
        // copy would fail.
        QFile::remove(kept + QStringLiteral(".pdf"));
        EXPECT_TRUE(QFile::copy(printed, kept + QStringLiteral(".pdf")));
        const auto pages = PrintHelper::pageImages(printed, 96);
        EXPECT_TRUE(pages && !pages->isEmpty() && pages->first().save(kept + QStringLiteral(".png")));
    };
    // Renders the template without printing, from the same cart and record the printed receipt
    // gets, so the rows can be read as text.
    const auto printedOf = [&](const POSCart &printedCart, const POSTransaction &record) {
        return printedRowsOf(POSPrinterController::renderTransactionReceipt(QStringLiteral("Cashier One"), ReceiptCart::fromCart(printedCart),
                                                                            *customer("CUST-1", "Ali Hassan"), false, profile.receiptPrintFormat,
                                                                            record));
    };
    // The printed lines must add up to the printed total cent for cent. That total less discount
    // gives the grand total follows from the figures passed in, such as 1367 - 137 = 1230.
    const auto expectAddsUp = [](const PrintedRows &rows, qint64 total, qint64 discount, qint64 grandTotal) {
        EXPECT_EQ(std::accumulate(rows.lines.cbegin(), rows.lines.cend(), qint64(0)), total);
        EXPECT_EQ(rows.total, total);
        EXPECT_EQ(rows.discount, discount);
        EXPECT_EQ(rows.grandTotal, grandTotal);
    };

    // Sold as the sales screen sells: stored, submitted, its receipt printed.
    QList<CartLinePtr> lines;
    // The strip appears twice on purpose. Two lines of one kind are returned separately, and their
    // shares of the discount do not round alike.
    for (const POSItem &item : {strip, strip, bottle}) {
        QList<CartLineTax> taxes;
        for (const SalesTax &tax : profile.salesTaxes)
            taxes << CartLineTax::fromSalesTax(tax, item.taxes);
        lines << CartLine::fromItem(taxes, profile.currency, item, int(lines.size()));
    }
    POSCart cart(lines, 10);
    // All the figures expected of the three parts rest on this sum, so there is no point in going
    // on if it is off.
    ASSERT_EQ(asFixed(cart.total()) + u' ' + asFixed(cart.discountValue()) + u' ' + asFixed(cart.grandTotal()), QStringLiteral("35.60 3.56 32.04"));
    LocalizedObject cash(QStringLiteral("Cash"), QStringLiteral("Cash"));
    cash.amount = cart.grandTotal();
    POSTransaction sale;
    sale.transactionType = QStringLiteral("Sales");
    sale.shiftId = QStringLiteral("SHIFT-1");
    sale.userId = kUser;
    sale.deviceId = QStringLiteral("DEVICE-1");
    sale.timestamp = QDateTime::currentDateTime();
    sale.currency = profile.currency;
    sale.customer = LocalizedObject(QStringLiteral("CUST-1"), QStringLiteral("Ali Hassan"));
    sale.grandTotal = cart.grandTotal();
    sale.payments = {POSPayment{cash, cash.amount}};
    for (const CartLinePtr &line : lines)
        sale.items << POSTransactionItem::fromTableItem(*line);
    sale.grandTotalDiscountPercentage = cart.discountPercent();
    sale.grandTotalDiscountValue = cart.discountValue();
    POSRecordSender &sender = till->manager->ensureSender({.client = std::make_shared<const POSClient>(makeLogger("sender"), model),
                                                            .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; })});
    // The record is stored before it is sent. Storing also yields a claim, which is moved into the
    // submit below and cannot be used a second time.
    POSRecordSender::StoredTransaction stored = await(sender.storeTransaction(sale));
    ASSERT_TRUE(stored.saved);
    POSTransactionManager::DraftOptions options;
    // The request carries the record's own id as its local id, and by that the invoice is found
    // again in the service's list.
    options.localId = sale.posTransactionId;
    const POSTransactionManager::DraftSale draft{QStringLiteral("EGP"), QStringLiteral("CUST-1"), std::nullopt, false, true,
                                                 QStringLiteral("SHIFT-1"), {cash}};
    ASSERT_TRUE(await(sender.submitTransaction(sale, POSTransactionManager::buildDraftRequest(draft, cart, options), std::move(stored.claim), false))
                    .isTaken());
    // Has its own dialog answer, which does not touch printDialogs, so the sale's receipt is not
    // counted among those of the returns.
    POSPrinterController salePrinter(std::make_shared<PrintService>(printer, [](QPrinter &) -> QCoro::Task<bool> { co_return true; }));
    ASSERT_TRUE(await(salePrinter.printTransactionReceipt(model, ReceiptCart::fromCart(cart), *customer("CUST-1", "Ali Hassan"), false,
                                                          profile.receiptPrintFormat, sale)));
    // Copied at once, because the first return's receipt is written to the same file.
    keepPrinted(QStringLiteral("receipt_discounted_sale"));
    expectAddsUp(printedOf(cart, sale), 3560, 356, 3204);
    QString invoiceId;
    // The till knows the sale by its local id, while a return is opened by the id the service gave
    // the invoice. The service's list holds both, so the row is looked up there.
    for (const QJsonValue row : QJsonDocument::fromJson(service.answer([] {
                                                               FakeService::Request search;
                                                               search.method = QStringLiteral("GET");
                                                               search.path = search.target = QStringLiteral("/api/pos/invoices");
                                                               return search;
                                                           }())->body)["data"]["invoices"].toArray()) {
        if (row["localId"].toString() == sale.posTransactionId)
            invoiceId = row["id"].toString();
    }
    ASSERT_FALSE(invoiceId.isEmpty());

    // The first strip, the second strip, then the bottle: each part the first line left to return.
    struct Part
    {
        const char *name;
        qint64 total, discount, grandTotal;
    };
    // Each strip alone would round 1.367 up to 1.37, and with 0.83 for the bottle that gives back
    // 3.57, a cent more than the sale took off. The second strip therefore gets 1.36, which makes
    // 1.37 + 1.36 + 0.83 = 3.56.
    const Part parts[] = {{"a strip", 1367, 137, 1230}, {"the other strip", 1367, 136, 1231}, {"the bottle", 826, 83, 743}};
    qint64 discounts = 0;
    qint64 refunds = 0;
    for (const Part &part : parts) {
        SCOPED_TRACE(part.name);
        const auto controller = make(invoiceId);
        await(controller->initialize());
        ASSERT_EQ(controller->stage(), "loaded");
        // Keeps the first line still offered. Lines returned by earlier parts are no longer
        // loaded, so this is the first strip, then the second, then the bottle.
        while (controller->cartObject()->lines().size() > 1)
            controller->removeItem(1);
        QCoreApplication::processEvents();
        await(controller->validate());
        ASSERT_TRUE(controller->isValidated());
        const POSCart &returned = *controller->cartObject();
        EXPECT_EQ(std::llround(returned.total() * 100), part.total);
        EXPECT_EQ(std::llround(returned.discountValue() * 100), part.discount);
        EXPECT_EQ(std::llround(returned.grandTotal() * 100), part.grandTotal);
        pay(*controller, returned.grandTotal());
        // Noted before the return is created, since the count runs on over the three parts.
        const int printedBefore = printDialogs;
        await(controller->createTransaction());
        ASSERT_EQ(controller->stage(), "submitted") << controller->sendNotice().toStdString();
        // A receipt can still be printing after createTransaction() has returned, so the dialog is
        // waited for and not expected at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return printDialogs == printedBefore + 1; }, TestTime::limit(30000)));

        const QJsonObject sent = service.requestsTo("POST", "/api/pos/create-update-validate-draft-invoice").back().json().toObject();
        EXPECT_TRUE(sent.value("isSubmit").toBool());
        EXPECT_EQ(std::llround(sent.value("grandTotalDiscountValue").toDouble() * 100), part.discount);
        const QString localId = controller->stateAs<POSReturnInvoiceSubmittedState>()->transaction.posTransactionId.value_or(QString());
        const QList<POSTransaction> kept = synced();
        // The store also holds the sale and the earlier parts. A record without an id is compared
        // as an empty string, so the optional needs no check of its own.
        const auto record = std::ranges::find(kept, localId, [](const POSTransaction &t) { return t.posTransactionId.value_or(QString()); });
        ASSERT_NE(record, kept.end());
        EXPECT_EQ(std::llround(record->grandTotalDiscountValue * 100), part.discount);
        EXPECT_EQ(std::llround(record->grandTotal * 100), part.grandTotal);
        EXPECT_EQ(std::llround(record->payments.front().paidAmount * 100), part.grandTotal);
        // The part is a reference into the array, so its distance from the start gives 0, 1 or 2
        // and the files are numbered from 1. Looping over copies would break this.
        keepPrinted(QStringLiteral("receipt_return_part_%1").arg(&part - parts + 1));
        expectAddsUp(printedOf(returned, *record), part.total, part.discount, part.grandTotal);
        discounts += part.discount;
        refunds += part.grandTotal;
    }
    // These add up the expected figures, each of which was matched against the screen, the
    // request, the record and the receipt above: 1230 + 1231 + 743 = 3204.
    EXPECT_EQ(discounts, 356);
    EXPECT_EQ(refunds, 3204);
}

// The limit is the smaller of the return's total and the invoice's total, less what is still owed
// and never below zero. A smaller refund is accepted, even none at all.
TEST_F(POSReturnInvoiceControllerTest, TheRefundMayNotExceedTheReturnLessWhatTheInvoiceStillOwes)
{
    struct Case
    {
        double outstanding;
        double cash;
        double card;
        bool accepted;
        double invoiceTotal = 50;
    };
    // The return is always 40. With 10 owed, 30 passes and 30.01 does not. A refund of 50 and -10
    // adds up to 40 but is refused for its negative line. With 50 owed the limit is zero, so a
    // single cent is too much.
    const QList<Case> cases{
        {0, 0, 0, true},     {0, 40, 0, true},    {0, 40.01, 0, false}, {10, 20, 10, true},
        {10, 20, 10.01, false}, {0, 50, -10, false}, {50, 0, 0, true},    {50, 0.01, 0, false},
        // The return came to more than the invoice itself: the refund stops at what the invoice was paid.
        {0, 30, 0, true, 30}, {0, 30.01, 0, false, 30}, {10, 20, 0, true, 30}, {10, 20.01, 0, false, 30},
    };
    for (const Case &c : cases) {
        const QString name = QStringLiteral("invoice %4, outstanding %1, refund %2 + %3").arg(c.outstanding).arg(c.cash).arg(c.card).arg(c.invoiceTotal);
        // Set before the controller is made, since the outstanding amount and the invoice total
        // are read when the invoice loads.
        service.onJson("GET", kDetails, returnableDetails(c.outstanding, twoLines(), c.invoiceTotal));
        presenter.toasts.clear();
        const auto controller = validated();
        pay(*controller, c.cash, c.card);
        await(controller->createTransaction());
        EXPECT_EQ(controller->stage(), c.accepted ? "submitted" : "loaded") << name.toStdString();
        // An accepted refund must also be silent, so the whole list of messages is compared and
        // not just searched for the refusal.
        EXPECT_EQ(presenter.toasts, c.accepted ? QStringList() : QStringList{"Invalid amount"}) << name.toStdString();
    }
}

TEST_F(POSReturnInvoiceControllerTest, TheRefundIsOfferedAndTakenOnlyByTheMethodsAllowedInReturns)
{
    struct Case
    {
        const char *name;
        std::pair<bool, bool> refunds;
        QStringList offered;
    };
    const Case cases[] = {
        {"card not allowed", {true, false}, {"Cash"}},
        {"cash not allowed", {false, true}, {"Card"}},
        {"both allowed", {true, true}, {"Cash", "Card"}},
        // A profile that allows none must not make every return impossible.
        {"none allowed", {false, false}, {"Cash", "Card"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // What may be refunded is part of the profile, so each case needs a till of its own.
        openTill(c.refunds);
        presenter.toasts.clear();
        const auto controller = validated();
        const auto loaded = controller->stateAs<POSReturnInvoiceLoadedState>();
        QStringList offered;
        for (const LocalizedObject &line : loaded->paymentLines()->lines())
            offered << line.id.value_or(QString());
        EXPECT_EQ(offered, c.offered);
        loaded->paymentLines()->setAmount(int(offered.size()) - 1, 40);
        await(controller->createTransaction());
        EXPECT_EQ(controller->stage(), "submitted");
        EXPECT_TRUE(presenter.toasts.isEmpty()) << presenter.toasts.join(u'|').toStdString();
    }

    // A refund by a method not allowed never leaves the till, however its line got there.
    openTill({true, false});
    presenter.toasts.clear();
    const auto controller = validated();
    const auto loaded = controller->stateAs<POSReturnInvoiceLoadedState>();
    // Puts a card line on the screen although the profile forbids it, to show that create checks
    // the method again and does not rely on what was offered.
    loaded->paymentLines()->setLines({LocalizedObject(QStringLiteral("Cash"), QStringLiteral("Cash")),
                                      LocalizedObject(QStringLiteral("Card"), QStringLiteral("Card"))});
    loaded->paymentLines()->setAmount(1, 40);
    // The cases above have already left returns at the service, so the count is compared with this
    // one and not with zero.
    const int held = int(ledger.held().size());
    await(controller->createTransaction());
    EXPECT_EQ(controller->stage(), "loaded");
    EXPECT_EQ(presenter.toasts, QStringList{"Card cannot be used to refund a return."});
    EXPECT_EQ(int(ledger.held().size()), held);
}

TEST_F(POSReturnInvoiceControllerTest, AnInvoiceLineOfASerialItemComesBackWithItsSerialAndIsRefusedWithoutOne)
{
    // Requires a serial for each piece, which makes an invoice line without one ambiguous.
    POSItem phone = itemWithStock("PHONE-X", 2);
    phone.isSerialRequired = true;
    saveItems({phone});
    QJsonObject sold = invoiceLine("PHONE-X", "Phone X", 1, "Unit");
    sold.insert("serialNumber", "SN-7");
    service.onJson("GET", kDetails, returnableDetails(0, QJsonArray{sold}));
    auto withSerial = make();
    await(withSerial->initialize());
    ASSERT_EQ(withSerial->stage(), "loaded");
    EXPECT_EQ(withSerial->cartObject()->lines().front()->serialNumber, QStringLiteral("SN-7"));

    // Which phone came back is not known: nothing is stored or sent, and the cashier is told what to do.
    service.onJson("GET", kDetails, returnableDetails(0, QJsonArray{invoiceLine("PHONE-X", "Phone X", 1, "Unit")}));
    // The invoice still loads without the serial, so the cashier can see the line and remove it.
    // The refusal comes at create.
    auto withoutSerial = make();
    await(withoutSerial->initialize());
    ASSERT_EQ(withoutSerial->stage(), "loaded");
    pay(*withoutSerial, 10);
    // Called without a check before it, so the refusal is create's own. It has to come before the
    // record is written, or the store would keep a return nobody can send.
    await(withoutSerial->createTransaction());
    EXPECT_EQ(withoutSerial->stage(), "loaded");
    ASSERT_EQ(presenter.errorDialogs.size(), 1U);
    EXPECT_EQ(presenter.errorDialogs.front().title,
              "Line 1 (Phone X) has no serial number on the invoice: remove it here and return it by Return items, where its serial is chosen.");
    EXPECT_TRUE(ledger.held().empty());
    EXPECT_TRUE(synced().isEmpty());
}

// The service says what of each line is left to return: the return offers each line at that, a line
// returned whole not at all; an invoice returned whole keeps its customer and card on screen with
// nothing to check or create.
TEST_F(POSReturnInvoiceControllerTest, EachLineIsOfferedAtWhatIsLeftToReturnAndAnInvoiceReturnedWholeOffersNothing)
{
    // Takes the line by value and hands back a changed copy, with the quantity sold left as it
    // was.
    const auto leaving = [](QJsonObject line, double left) {
        line.insert("returnableQuantity", left);
        return line;
    };
    // One of four strips is left and none of the three bottles. The bottles must vanish, and the
    // strip's quantity and maximum must both be 1 and not the 4 that were sold.
    service.onJson("GET", kDetails, returnableDetails(0, QJsonArray{leaving(strips(4), 1), leaving(bottles(3), 0)}));
    const auto partly = make();
    await(partly->initialize());
    ASSERT_EQ(partly->stage(), "loaded");
    const QList<CartLinePtr> &lines = partly->cartObject()->lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.front()->id, "PARA-500");
    EXPECT_EQ(lines.front()->enteredQuantity(), 1);
    EXPECT_FALSE(partly->isWhollyReturned());
    partly->selectLine(0);
    EXPECT_EQ(partly->getMaxReturnedLineQty(), 1);

    service.onJson("GET", kDetails, returnableDetails(0, QJsonArray{leaving(strips(4), 0), leaving(bottles(3), 0)}));
    const auto whole = make();
    await(whole->initialize());
    ASSERT_EQ(whole->stage(), "loaded");
    EXPECT_TRUE(whole->isWhollyReturned());
    EXPECT_FALSE(whole->hasLines());
    // Counted before the check is tried, so that the comparison below proves no request went out
    // for an empty return.
    const auto checks = service.requestsTo("POST", "/api/pos/create-update-validate-draft-invoice").size();
    await(whole->validate());
    EXPECT_FALSE(whole->isValidated());
    EXPECT_EQ(service.requestsTo("POST", "/api/pos/create-update-validate-draft-invoice").size(), checks);
}

// The service holds the returns made against the invoice: a return loaded after them offers only
// what they left, one loaded before them and created after is refused with the service's reason on
// screen, and once everything came back nothing is offered.
TEST_F(POSReturnInvoiceControllerTest, AReturnOffersOnlyWhatEarlierReturnsLeftAndTheServiceRefusesMoreWithItsReason)
{
    serveCatalogue(profileData(), {itemWithStock("PARA-500", 100), itemWithStock("WATER-1L", 30)});
    DraftInvoiceDesk::install(service);
    SyncLedger held;
    held.holdSubmittedDrafts(service);
    IssuedInvoices invoices(held);
    // SetUp gave INV-0001 a fixed answer on its own path. That path is handed to the pattern's
    // handler below, or the invoice would go on being served without its returns taken off.
    const QString anyInvoice = QStringLiteral("/api/pos/invoice-details/*");
    service.onJson("GET", anyInvoice, returnableDetails(0, QJsonArray{strips(4), bottles(3)}, 1000));
    invoices.install(service);
    // This invoice is answered as the service issues it, with what is left to return.
    service.handle("GET", kDetails, service.handler("GET", anyInvoice));
    // Each call makes a new screen that asks the service afresh, so it sees the returns made up to
    // that moment and none made later.
    const auto loaded = [this] {
        auto controller = make();
        await(controller->initialize());
        EXPECT_EQ(controller->stage(), "loaded");
        return controller;
    };
    // The quantities in cart order, strips before bottles, with returned lines missing from the
    // list.
    const auto offered = [](const Controller &controller) {
        QList<double> quantities;
        for (const CartLinePtr &line : controller.cartObject()->lines())
            quantities << line->enteredQuantity();
        return quantities;
    };

    // Both are loaded before either is created, as on two tills at once, so each believes the
    // whole invoice is free to return.
    const auto first = loaded();
    const auto second = loaded();
    EXPECT_EQ(offered(*second), (QList<double>{4, 3}));
    // This check passes because nothing has come back yet. The refusal further down can then come
    // only from what changed after it.
    await(second->validate());
    ASSERT_TRUE(second->isValidated());

    // Two bottles come back.
    first->removeItem(0);
    // Taken after the strips were removed, so the bottles are now the first line.
    const CartLinePtr bottlesBack = first->cartObject()->lines().front();
    bottlesBack->setEnteredQuantity(2);
    await(first->checkQuantity(bottlesBack));
    QCoreApplication::processEvents();
    await(first->validate());
    await(first->createTransaction());
    ASSERT_EQ(first->stage(), "submitted") << first->sendNotice().toStdString();

    // The screen loaded before still offers three bottles: the service refuses them and says why.
    const QString why = QStringLiteral("Only 1 of item WATER-1L on invoice INV-0001 is left to return");
    // Three bottles are asked for and one is left. The return goes back to "loaded" with the
    // service's words in the notice.
    await(second->createTransaction());
    EXPECT_EQ(second->stage(), "loaded");
    EXPECT_TRUE(second->sendNotice().contains(why)) << second->sendNotice().toStdString();
    // Checking the same cart again is refused for the same reason, but a refused check shows it in
    // a dialog and takes the validated mark away.
    await(second->validate());
    EXPECT_FALSE(second->isValidated());
    ASSERT_FALSE(presenter.errorDialogs.empty());
    EXPECT_EQ(presenter.errorDialogs.back().title, why);
    EXPECT_EQ(held.recorded().size(), 1u);

    const auto third = loaded();
    // Three bottles less the two returned leaves one. The four strips are untouched, since the
    // refused return counted for nothing.
    EXPECT_EQ(offered(*third), (QList<double>{4, 1}));
    third->selectLine(1);
    EXPECT_EQ(third->getMaxReturnedLineQty(), 1);
    // Selecting the line opened its editor, which is closed again before the return is checked.
    third->closeLineEditor();
    await(third->validate());
    await(third->createTransaction());
    ASSERT_EQ(third->stage(), "submitted") << third->sendNotice().toStdString();

    const auto fourth = loaded();
    EXPECT_TRUE(fourth->isWhollyReturned());
    EXPECT_FALSE(fourth->hasLines());
}

TEST_F(POSReturnInvoiceControllerTest, ReturningARestrictedGroupNeedsTheSupervisorsCode)
{
    // The restriction is written to the till's store and not to the profile, and create has to
    // read it from there. Both items belong to this group.
    auto profiles = await(till->manager->databaseController().getPOSProfileRepository());
    await(profiles->saveItemGroupsRestrictedInReturn({LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"))}));
    supervisorApproves = false;
    // The check goes through although the group is restricted. The supervisor is asked when the
    // return is created.
    const auto controller = validated();
    await(controller->createTransaction());
    EXPECT_EQ(controller->stage(), "loaded");
    EXPECT_EQ(presenter.toasts, QStringList{"Returning this item is restricted"});
    // Two lines of the group are returned, yet the code is asked for once.
    EXPECT_EQ(codesAsked, QStringList{Controller::restrictedReturnFeature});
    EXPECT_TRUE(ledger.held().empty());

    // The same controller tries again, so the refusal must have left the cart and its check as
    // they were.
    supervisorApproves = true;
    await(controller->createTransaction());
    EXPECT_EQ(controller->stage(), "submitted");
}

TEST_F(POSReturnInvoiceControllerTest, CreateStoresSubmitsRestocksAndPrints)
{
    const auto controller = validated();
    pay(*controller, 40);
    await(controller->createTransaction());

    ASSERT_EQ(controller->stage(), "submitted");
    // The map runs from the return's local id to the body that was sent, so one look gives both
    // the key to find the record by and what the service received.
    const auto held = ledger.held();
    ASSERT_EQ(held.size(), 1u);
    const QJsonObject sent = QJsonDocument::fromJson(held.begin()->second).object();
    EXPECT_TRUE(sent.value("isSubmit").toBool());
    EXPECT_EQ(sent.value("returnedInvoiceId").toString(), "INV-0001");
    // Submitting names the draft the check created, so that draft becomes the return and no second
    // one is made.
    EXPECT_EQ(sent.value("invoiceId").toString(), "DRAFT-R1");
    const QList<POSTransaction> stored = synced();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().posTransactionId, held.begin()->first);
    EXPECT_EQ(stored.first().transactionType, "Returns");
    EXPECT_TRUE(stored.first().forceOnline);
    // Two boxes of twelve, and three of a unit the item does not have.
    EXPECT_EQ(stockOf("PARA-500"), 124);
    // The bottles add 3 to 30, as a unit the item does not know counts one for one. The boxes add
    // 2 x 12 to 100.
    EXPECT_EQ(stockOf("WATER-1L"), 33);
    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(controller->stateAs<POSReturnInvoiceSubmittedState>()->printCount(), 1);

    // A reprint needs the supervisor's code.
    supervisorApproves = false;
    // The first print is part of the return and asks for nothing. This second one is refused, so a
    // message appears and the count of dialogs stays where it was.
    await(controller->printReceipt());
    EXPECT_EQ(codesAsked, QStringList{Controller::reprintFeature});
    EXPECT_EQ(presenter.toasts, QStringList{"The receipt was already printed."});
    EXPECT_EQ(printDialogs, 1);
}

TEST_F(POSReturnInvoiceControllerTest, AfterALostAnswerTheRetryFinishesTheReturnAndTheServiceHoldsItOnce)
{
    const auto controller = validated();
    pay(*controller, 40);
    // The service receives the next submit and holds it, but its answer is lost on the way back.
    // The till cannot tell this from a request that never arrived.
    ledger.dropSubmitAnswers(1);
    await(controller->createTransaction());
    ASSERT_EQ(controller->stage(), "created");
    EXPECT_FALSE(controller->stateAs<POSReturnInvoiceCreatedState>()->isLoading());
    // The connection was fine: the screen keeps saying the return may be at the service already.
    EXPECT_TRUE(presenter.noInternetPopups.empty());
    EXPECT_TRUE(presenter.toasts.isEmpty());
    EXPECT_EQ(controller->sendNotice(), "The service did not answer. The return may have been received. Submit sends it again under "
                                        "the same number, and the service keeps it once.");
    // It counts as made until the service says otherwise: the goods are back on the shelf.
    EXPECT_EQ(stockOf("PARA-500"), 124);
    // Unlike the stock, the receipt waits for the service's answer.
    EXPECT_EQ(printDialogs, 0);

    // Sends the return under the id it already has, which is how the service can tell a repeat
    // from a second return.
    await(controller->submitAndComplete());
    ASSERT_EQ(controller->stage(), "submitted");
    EXPECT_TRUE(controller->sendNotice().isEmpty());
    const QString localId = controller->stateAs<POSReturnInvoiceSubmittedState>()->transaction.posTransactionId.value_or(QString());
    EXPECT_EQ(ledger.held().size(), 1u);
    // Two arrivals under one id and a single return held: the resend did go out, and it did not
    // double the refund.
    EXPECT_EQ(ledger.arrivals(), (std::map<QString, int>{{localId, 2}}));
    EXPECT_EQ(synced().size(), 1);
    // The stock went up with the first attempt and must not go up again: 124 and not 148.
    EXPECT_EQ(stockOf("PARA-500"), 124);
    EXPECT_EQ(printDialogs, 1);

    // The submit button has retired: nothing is sent again.
    EXPECT_FALSE(await(controller->submitTransaction()));
    // Called on a finished return, this must do nothing: arrivals stay at two and the stock stays
    // as it is.
    await(controller->submitAndComplete());
    EXPECT_EQ(ledger.arrivals().begin()->second, 2);
    EXPECT_EQ(stockOf("PARA-500"), 124);
}

// The return's timed send gives up while its request is still out; the cashier signs out and in
// again. What is on its way belongs to the till: the new sign-in's sync leaves the return alone
// until the first request's answer comes, which is written down, and the service received it once.
TEST_F(POSReturnInvoiceControllerTest, AReturnStillOnItsWayIsNotSentAgainByTheSyncOfALaterSignIn)
{
    // Lets the test reach the time limit of a send by moving the clock, with no real waiting.
    ManualClock clock;
    const auto syncOfSignIn = [&] {
        return &till->manager->ensureSync({.client = std::make_shared<const POSClient>(makeLogger("sync"), model),
                                           .onlineSource = &online,
                                           .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }),
                                           .delay = clock.delay()});
    };
    // Runs before the controller is made, so the manual clock is already in place at the till when
    // the return is sent.
    syncOfSignIn();
    auto controller = validated();
    pay(*controller, 40);
    // Put in place after the check, which uses the same address and would otherwise be held too.
    HeldAnswers held;
    held.install(service, QStringLiteral("POST"), QStringLiteral("/api/pos/create-update-validate-draft-invoice"));
    held.hold();
    // Started but not awaited, since it cannot end while the answer is held and the test has to
    // act in the meantime.
    auto creating = controller->createTransaction();
    // Waits until the request has reached the service. Moving the clock sooner could end the send
    // before it arrived, which is a different case from the one tested here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.isHoldingAnAnswer(); }, TestTime::limit(10000)));
    clock.advance(UnauthorizedHandler::timedCallLimit);
    await(std::move(creating));
    ASSERT_EQ(controller->stage(), "created");
    // Read now, because the state goes with the controller in the reset that follows.
    const QString localId = controller->stateAs<POSReturnInvoiceCreatedState>()->transaction.posTransactionId.value_or(QString());

    // Signed out, the screen goes with the session; signed in again, a new sync runs.
    controller.reset();
    till->manager->stopSync();
    POSSyncTransactionController *sync = syncOfSignIn();
    await(sync->sendQueuedNow());
    // Counts records and not requests: a sync may carry several records, and what matters is
    // whether this return is among them.
    const auto sentBySync = [&] {
        int sent = 0;
        for (const FakeService::Request &request : service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/sync"))) {
            for (const QJsonValue record : request.json()[QStringLiteral("transactions")].toArray())
                sent += int(record[QStringLiteral("localId")].toString() == localId);
        }
        return sent;
    };
    EXPECT_EQ(sentBySync(), 0) << "the first request is still out";
    EXPECT_EQ(ledger.arrivals(), (std::map<QString, int>{{localId, 1}}));

    // The answer arrives with the screen long gone. It is still written down because the send
    // belongs to the till's sender, and the record then turns up as synced.
    held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return synced().size() == 1; }, TestTime::limit(10000)));
    // With the answer recorded the return is no longer queued, so a further sync has no reason to
    // send it.
    await(sync->sendQueuedNow());
    EXPECT_EQ(sentBySync(), 0);
    EXPECT_EQ(ledger.arrivals(), (std::map<QString, int>{{localId, 1}}));
}

// A return the service refuses outright is no refund: its record leaves the store, the cart can be
// corrected while the refusal stays said, and the corrected return is held once under its own id.
TEST_F(POSReturnInvoiceControllerTest, ARefusedReturnLeavesTheStoreAndIsCorrectedAndCreatedAgain)
{
    const auto controller = validated();
    pay(*controller, 40);
    // Refuses one submit with this text, whose amounts are mere wording: the return in this test
    // has no discount.
    ledger.refuseSubmits(1, QStringLiteral("The return's discount of 10.94 is above the maximum of 2.73"));
    await(controller->createTransaction());

    ASSERT_EQ(controller->stage(), "loaded");
    EXPECT_FALSE(controller->isValidated());
    // The two escapes are Unicode isolates around the service's text. They keep a reason written
    // in the other direction from rearranging the sentence it stands in.
    EXPECT_EQ(controller->sendNotice(), "The service refused this return (\u2068The return's discount of 10.94 is above the maximum of "
                                        "2.73\u2069). Nothing was refunded: correct it and create it again, or leave this screen to give it up.");
    EXPECT_TRUE(presenter.toasts.isEmpty());
    EXPECT_TRUE(ledger.held().empty());
    auto stored = await(till->manager->databaseController().getPOSTransactionRepository());
    // Asks for all of the shift's records, whether confirmed or not, so a refused return left
    // waiting to be sent would be seen here.
    EXPECT_TRUE(await(stored->getShiftTransactions(QStringLiteral("SHIFT-1"))).isEmpty());
    // Set against the lost answer, where the goods count as returned, a plain refusal must leave
    // the stock at its 100.
    EXPECT_EQ(stockOf("PARA-500"), 100);
    EXPECT_EQ(printDialogs, 0);

    // Lowered and checked again, the refusal still said until the return is sent.
    const CartLinePtr water = controller->stateAs<POSReturnInvoiceLoadedState>()->cart().lines().at(1);
    water->setEnteredQuantity(2);
    await(controller->checkQuantity(water));
    await(controller->validate());
    // A good check does not withdraw the notice. It goes once the corrected return has been sent
    // and taken.
    EXPECT_FALSE(controller->sendNotice().isEmpty());
    await(controller->createTransaction());
    ASSERT_EQ(controller->stage(), "submitted");
    EXPECT_TRUE(controller->sendNotice().isEmpty());
    const QString localId = controller->stateAs<POSReturnInvoiceSubmittedState>()->transaction.posTransactionId.value_or(QString());
    const auto held = ledger.held();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held.begin()->first, localId);
    // One arrival under this id, although two submits were made in all: the refused attempt went
    // out under another id.
    EXPECT_EQ(ledger.arrivals().at(localId), 1);
    const QList<POSTransaction> kept = await(stored->getShiftTransactions(QStringLiteral("SHIFT-1")));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.front().posTransactionId, localId);
}

TEST_F(POSReturnInvoiceControllerTest, TheReturnedStockIsAddedToWhatIsStoredNowAndAnItemNoLongerStoredIsSkipped)
{
    const auto controller = validated();
    // Sales elsewhere changed the stock after the invoice was loaded.
    saveItems({itemWithStock("PARA-500", 7), itemWithStock("WATER-1L", 5)});
    // A refund of zero is allowed, so this test can leave payment aside and look at the stock
    // alone.
    pay(*controller, 0);
    await(controller->createTransaction());
    ASSERT_EQ(controller->stage(), "submitted");
    // The boxes add 24 to the 7 stored now. Working from the stock seen at load would give 124 and
    // undo the sales in between.
    EXPECT_EQ(stockOf("PARA-500"), 31);
    EXPECT_EQ(stockOf("WATER-1L"), 8);

    // An item that left the store between load and create: the stock bookkeeping never stands
    // between a refund the service took and its receipt.
    const auto second = validated();
    // The item is deleted after the load, which would have failed without it. It is removed
    // straight from the table, so the open return is told nothing.
    auto database = await(till->manager->databaseController().database());
    await(database->run([](SqlConnection &connection) {
        return connection.execute(QStringLiteral("DELETE FROM POSItemEntity WHERE itemCode = 'WATER-1L'"));
    }));
    const int printedBefore = printDialogs;
    await(second->createTransaction());
    ASSERT_EQ(second->stage(), "submitted");
    // The remaining item is still restocked, 31 + 24 = 55, so one missing item does not stop the
    // others. The deleted one is not asked for, as stockOf() needs a stored item.
    EXPECT_EQ(stockOf("PARA-500"), 55);
    EXPECT_EQ(printDialogs, printedBefore + 1);
    EXPECT_TRUE(presenter.errorDialogs.empty());
}

} // namespace
