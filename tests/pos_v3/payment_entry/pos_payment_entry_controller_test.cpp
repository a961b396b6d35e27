/*
 * Exercises the payment entry controller against a fake service, a ledger that records what that
 * service took, and a till database. Most scenarios load a customer's invoices, set an amount,
 * select invoices and await the submission. They then compare up to three places that must agree:
 * the requests the service received, the rows in the till's books and what the cashier is told.
 * Faults injected on the way delay, refuse or lose the answer. The later scenarios also destroy
 * the controller or reopen the till's database, and expect the record sender to finish the work
 * without a screen.
 */
#include "payment_entry_fixture.h"

#include "controls/print_helper.h"
#include "demo_listings.h"
#include "http_transport.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/database/pos_database.h"
#include "pos_v3/helpers/headless_browser.h"
#include "support/screenshots.h"
#include "support/test_time.h"
#include "unpaid_invoices.h"

#include <QProcess>
#include <QRegularExpression>

using namespace PaymentEntryFixture;
using POSPaymentEntryControllerTest = Base;

namespace {

// Without a status the service's own answer comes, only later; with one, such as 500, that status
// is answered instead.
FakeService::Fault entryAnsweredAfter(std::chrono::milliseconds after, std::optional<int> status = std::nullopt)
{
    FakeService::Fault fault;
    fault.status = status;
    fault.delay = after;
    return fault;
}

} // namespace

TEST(POSPaymentEntryAllocation, SpreadsTheAmountOverTheSelectionInItsOrder)
{
    struct Case
    {
        const char *name;
        double amount;
        QList<std::pair<QString, double>> selection; // id and outstanding, in selection order
        QList<double> allocated;                     // per selected invoice
        double totalAllocated;
    };
    // Each invoice takes what it owes or what is left, whichever is less: 100 over A 60 and B 70
    // gives 60, then the remaining 40. A credit of -30 taken first lifts what is left from 100 to
    // 130, so A still gets its full 60.
    const QList<Case> cases{
        {"A before B", 100, {{"A", 60}, {"B", 70}}, {60, 40}, 100},
        {"B before A", 100, {{"B", 70}, {"A", 60}}, {70, 30}, 100},
        {"more than owed", 200, {{"A", 60}, {"B", 70}}, {60, 70}, 130},
        {"less than one", 50, {{"A", 60}}, {50}, 50},
        {"a credit raises what remains", 100, {{"C", -30}, {"A", 60}}, {-30, 60}, 30},
        {"a credit larger than the amount", 20, {{"C", -30}}, {-20}, 20},
        {"zero outstanding and used-up amount", 60, {{"Z", 0}, {"A", 60}, {"B", 70}}, {0, 60, 0}, 60},
    };
    for (const Case &c : cases) {
        QList<POSUnpaidInvoicePtr> selection;
        for (const auto &[id, outstanding] : c.selection)
            selection << invoice(id, outstanding);
        const POSUnpaidInvoicePtr unselected = invoice(QStringLiteral("U"), 10);
        // The invoice outside the selection starts with 5 allocated, so the zero expected below
        // shows that allocate() clears amounts left over from an earlier selection and does not
        // merely skip them.
        unselected->setAllocatedAmount(5);
        Controller::allocate(c.amount, selection + QList<POSUnpaidInvoicePtr>{unselected}, selection);
        for (qsizetype i = 0; i < selection.size(); ++i)
            EXPECT_DOUBLE_EQ(selection.at(i)->allocatedAmount(), c.allocated.at(i)) << c.name << " #" << i;
        EXPECT_EQ(unselected->allocatedAmount(), 0) << c.name;
        // The total is compared without its sign: a lone credit allocated -20 counts as 20, while
        // -30 and 60 together count as 30.
        EXPECT_DOUBLE_EQ(totalAllocatedAmount(selection), c.totalAllocated) << c.name;
    }
}

// Each refusal stays said beside the buttons, not in a toast that goes unread, until the cashier
// changes the allocation or submits again.
TEST_F(POSPaymentEntryControllerTest, ValidationStopsAtTheFirstFailureInItsOrderAndSaysItUntilTheCashierActs)
{
    const auto entry = withInvoices();
    entry->modesOfPayment()->select(1); // a cheque needs a reference
    // Blanks alone count as no reference, so this text must be refused just as an empty one would
    // be.
    entry->setReferenceNo(QStringLiteral("   "));
    struct Step
    {
        std::function<void()> change;
        QString refusal;
    };
    // The steps build on each other: each mends one fault and leaves the later ones in place, so
    // the notice shows which check comes first. With amount 0 the reference and the allocation are
    // missing too, yet the amount is what is reported.
    const QList<Step> steps{
        {[&] { controller->setAmount(0); }, QStringLiteral("short_paid_amount")},
        {[&] { controller->setAmount(-5); }, QStringLiteral("short_paid_amount")},
        {[&] { controller->setAmount(100); }, QStringLiteral("reference_no_is_required")},
        {[&] { entry->setReferenceNo(QStringLiteral("CHQ-7")); }, QStringLiteral("invoices_allocation_is_required")},
    };
    for (const Step &step : steps) {
        step.change();
        await(controller->submitPaymentEntry());
        EXPECT_EQ(controller->sendNotice(), AppLocalizations::text(step.refusal)) << step.refusal.toStdString();
    }
    // A refusal found by the till itself stays at the till: no toast, no request and no row.
    EXPECT_TRUE(presenter.toasts.isEmpty());
    EXPECT_TRUE(submissions().empty());
    EXPECT_EQ(localRows(), 0);
    select(*entry, {QStringLiteral("INV-A")});
    EXPECT_TRUE(controller->sendNotice().isEmpty()) << "the cashier chose an invoice";

    // An empty list has a refusal of its own, different from having invoices and choosing none.
    // The list is fetched again because the controller still holds the earlier one.
    setInvoices({});
    await(controller->getUnpaidInvoices());
    await(controller->submitPaymentEntry());
    EXPECT_EQ(controller->sendNotice(), AppLocalizations::text(QStringLiteral("no_unpaid_invoices")));
}

TEST_F(POSPaymentEntryControllerTest, SubmissionSendsTheGoldenJsonThenStoresPrintsAndRetires)
{
    const auto entry = withInvoices();
    // The customer and the mode are part of the query, so the service does the narrowing; the
    // whole target is compared, which also fixes the order of the parameters.
    EXPECT_EQ(service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/listing/sales-invoices")).at(0).target,
              QStringLiteral("/api/listing/sales-invoices?offset=0&count=9999&pos_profile_id=MAIN-TILL&customer_id=CUST-1&mode=Receive"));
    entry->modesOfPayment()->select(1);
    entry->setReferenceNo(QStringLiteral("CHQ-7"));
    entry->setReferenceDate(QDateTime(QDate(2026, 12, 10), QTime(0, 0)));
    controller->setAmount(100);
    // The selection order C, A, B differs from the alphabetical one, so a body that listed the
    // invoices sorted would not match the golden file if that file keeps the order of selection.
    select(*entry, {QStringLiteral("INV-C"), QStringLiteral("INV-A"), QStringLiteral("INV-B")});

    await(controller->submitPaymentEntry());
    ASSERT_EQ(submissions().size(), 1u);
    QByteArray body = submissions().at(0).body;
    // The local id belongs to this one entry, so it is swapped for a fixed text before the bytes
    // are compared. The rest must match exactly, including the order of the keys.
    body.replace(entry->entryKey().toUtf8(), "<local id>");
    QFile golden(QStringLiteral(VENDORA_TEST_DATA "/golden/submit_payment_entry.json"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(body, golden.readAll().trimmed());

    const auto submitted = stateAs<POSEntrySubmittedState>();
    ASSERT_NE(submitted, nullptr);
    // Submitting prints the receipt by itself, so the count is already 1 without a call to print.
    EXPECT_EQ(submitted->printCount(), 1);
    EXPECT_TRUE(codesAsked.isEmpty()) << "the first print needs no code";
    EXPECT_EQ(localRows(), 1);
    await(controller->submitPaymentEntry());
    EXPECT_EQ(submissions().size(), 1u) << "a submitted entry is not sent again";
}

TEST_F(POSPaymentEntryControllerTest, ADepositSendsNoInvoicesAndItsDimensions)
{
    const auto entry = withInvoices();
    select(*entry, {QStringLiteral("INV-A")});
    controller->setDeposit(true);
    EXPECT_TRUE(entry->selectedInvoices().isEmpty()) << "the toggle empties the selection";
    // The project is chosen after the switch to deposit, and the cost center is left alone, so one
    // request shows both a dimension that is set and one that is not.
    entry->project()->setSelectedItem({{QStringLiteral("id"), QStringLiteral("PRJ-1")}, {QStringLiteral("title"), QStringLiteral("Clinic")}});
    controller->setAmount(40);
    await(controller->submitPaymentEntry());
    ASSERT_EQ(submissions().size(), 1u);
    const QJsonObject sent = submissions().at(0).json().toObject();
    EXPECT_EQ(sent.value(QStringLiteral("salesInvoices")).toArray().size(), 0);
    EXPECT_EQ(sent.value(QStringLiteral("projectId")).toString(), QStringLiteral("PRJ-1"));
    // A dimension left unchosen reads as null, while a missing reference number below reads as an
    // empty string.
    EXPECT_TRUE(sent.value(QStringLiteral("costCenterId")).isNull());
    EXPECT_EQ(sent.value(QStringLiteral("referenceNumber")).toString(), QString());
}

// The cashier leaves while the service takes the entry: the till still counts what the service holds.
TEST_F(POSPaymentEntryControllerTest, AnEntryTheServiceTookAsTheScreenWentIsStoredOnTheTill)
{
    const auto entry = withInvoices();
    controller->setAmount(50);
    select(*entry, {QStringLiteral("INV-A")});
    // The delay keeps the answer back long enough for the controller to be destroyed between the
    // arrival of the request and its answer.
    service.fault("POST", "/api/pos/payment-entries", FakeService::Fault{std::nullopt, std::chrono::milliseconds(TestTime::limit(500))});
    auto submitting = controller->submitPaymentEntry();
    // The controller must not go before the request has arrived; otherwise the test would cover an
    // entry that was never sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !submissions().empty(); }, TestTime::limit(5000)));
    controller.reset();
    // The task outlives the controller that started it. It has to run to its end here, since the
    // row is counted right after.
    await(std::move(submitting));
    EXPECT_EQ(localRows(), 1);
    EXPECT_TRUE(presenter.toasts.isEmpty());
}

TEST_F(POSPaymentEntryControllerTest, ARefusedEntryLeavesNoLocalRowAndCanBeSentAgain)
{
    const auto entry = withInvoices();
    controller->setAmount(50);
    select(*entry, {QStringLiteral("INV-A")});
    ledger.refuseWith(QStringLiteral("The customer is blocked"));
    await(controller->submitPaymentEntry());
    EXPECT_EQ(controller->sendNotice(), QStringLiteral("The customer is blocked")) << "said until the cashier acts";
    EXPECT_TRUE(presenter.toasts.isEmpty());
    // The state is the same object and not a copy, so the amount, the selection and the local id
    // survive the refusal and Submit works on them again.
    EXPECT_EQ(controller->state(), entry);
    EXPECT_FALSE(entry->isSubmitting());
    EXPECT_EQ(localRows(), 0);

    // An empty text lifts the refusal, and the second attempt goes through.
    ledger.refuseWith({});
    await(controller->submitPaymentEntry());
    EXPECT_NE(stateAs<POSEntrySubmittedState>(), nullptr);
    EXPECT_TRUE(controller->sendNotice().isEmpty());
    EXPECT_EQ(localRows(), 1);
}

TEST_F(POSPaymentEntryControllerTest, ALostAnswerAndARetryLeaveOneEntryAtTheServiceAndOneRow)
{
    const auto entry = withInvoices();
    controller->setAmount(50);
    select(*entry, {QStringLiteral("INV-A")});
    // The ledger takes the entry and only its answer is lost, so the service holds something the
    // till has no word of.
    ledger.dropAnswers(1);
    await(controller->submitPaymentEntry());
    EXPECT_EQ(controller->state(), entry) << "no answer, no submitted state";
    // The connection was fine: the screen keeps saying the entry may be at the service already.
    EXPECT_TRUE(presenter.noInternetPopups.empty());
    EXPECT_TRUE(presenter.toasts.isEmpty());
    EXPECT_EQ(controller->sendNotice(), "The service did not answer. The payment entry may have been received. Submit sends it "
                                        "again under the same number, and the service keeps it once.");
    EXPECT_EQ(localRows(), 1) << "it counts as made: the customer paid";

    await(controller->submitPaymentEntry());
    EXPECT_TRUE(controller->sendNotice().isEmpty());
    // Two arrivals but one record: the service recognises the local id of the second request and
    // does not book the payment twice. A new id on the retry would leave two records here.
    EXPECT_EQ(ledger.arrivals(), 2);
    ASSERT_EQ(ledger.recorded().size(), 1u);
    EXPECT_EQ(ledger.arrivalsOf(ledger.recorded().begin()->first), 2) << "the retry carries the first attempt's local id";
    ASSERT_NE(stateAs<POSEntrySubmittedState>(), nullptr);
    EXPECT_TRUE(stateAs<POSEntrySubmittedState>()->receipt().receipt.contains(QStringLiteral("PE-1")));
    // The retry settles the row written at the first attempt and adds no second one.
    EXPECT_EQ(localRows(), 1);
}

// The till writes an entry down before it sends it: one it cannot write down is not sent, and the
// cashier can send it again once the till can.
TEST_F(POSPaymentEntryControllerTest, AnEntryTheTillCannotWriteDownIsNotSent)
{
    const auto entry = withInvoices();
    controller->setAmount(50);
    select(*entry, {QStringLiteral("INV-A")});
    const auto database = await(till.manager->databaseController().database());
    // The script is captured by value because the database runs the work as an awaited task; the
    // database handle is captured by reference and lives to the end of the test.
    const auto refuseRows = [&database](const char *script) {
        await(database->run([script](SqlConnection &connection) { connection.executeScript(QString::fromLatin1(script)); }));
    };
    // The trigger makes inserts into this one table fail and leaves reading alone, so the rows can
    // still be counted while the till is unable to write.
    refuseRows("CREATE TRIGGER refuse BEFORE INSERT ON POSPaymentEntryEntity BEGIN SELECT RAISE(FAIL, 'disk full'); END;");

    await(controller->submitPaymentEntry());
    EXPECT_EQ(ledger.arrivals(), 0);
    EXPECT_EQ(controller->state(), entry);
    EXPECT_EQ(controller->sendNotice(), AppLocalizations::text(QStringLiteral("payment_entry_not_recorded")));
    // The lock follows the sending and not the attempt: since no request left, no one else can
    // hold a version that a change would contradict.
    EXPECT_FALSE(controller->isEntryLocked()) << "nothing went: the entry can still be changed";
    EXPECT_EQ(localRows(), 0);

    refuseRows("DROP TRIGGER refuse;");
    await(controller->submitPaymentEntry());
    EXPECT_NE(stateAs<POSEntrySubmittedState>(), nullptr);
    EXPECT_EQ(ledger.arrivals(), 1);
    EXPECT_EQ(localRows(), 1);
}

// While the answer to an entry is unknown the entry stays as it went: the cashier cannot change
// what the service may hold, Submit sends it again so, and the submitted entry and its receipt show
// what was sent.
TEST_F(POSPaymentEntryControllerTest, AnEntryWhoseAnswerIsUnknownStaysAsItWent)
{
    const auto entry = withInvoices();
    controller->setAmount(50);
    select(*entry, {QStringLiteral("INV-A"), QStringLiteral("INV-B")});
    ledger.dropAnswers(1);
    await(controller->submitPaymentEntry());
    ASSERT_TRUE(controller->isEntryLocked());
    EXPECT_EQ(controller->notice(), AppLocalizations::text(QStringLiteral("payment_entry_answer_lost")) + QLatin1Char('\n')
                                        + AppLocalizations::text(QStringLiteral("payment_entry_kept_as_sent")));

    // Each call here would normally change the entry or replace its state. They are made without a
    // check between them, and the expectations that follow show that none of them got through.
    controller->setAmount(30);
    controller->setDeposit(true);
    controller->setReceive(false);
    await(controller->clearCustomer());
    EXPECT_EQ(controller->state(), entry);
    EXPECT_EQ(entry->amount(), 50);
    EXPECT_FALSE(entry->isDeposit());
    EXPECT_TRUE(entry->isReceive());
    // The allocation is checked as well as the amount: had the 30 been spread over the invoices,
    // this would read 30 although the amount still said 50.
    EXPECT_EQ(entry->invoices().at(0)->allocatedAmount(), 50);
    controller->explainLock();
    EXPECT_EQ(presenter.toasts, QStringList{AppLocalizations::text(QStringLiteral("payment_entry_kept_as_sent"))});

    await(controller->submitPaymentEntry());
    const auto submitted = stateAs<POSEntrySubmittedState>();
    ASSERT_NE(submitted, nullptr);
    EXPECT_FALSE(controller->isEntryLocked());
    EXPECT_EQ(submitted->amount(), 50);
    EXPECT_EQ(submitted->totalAllocatedAmount(), 50);
    EXPECT_TRUE(submitted->receipt().receipt.contains(QStringLiteral("50.00")));
    ASSERT_EQ(submissions().size(), 2u);
    // The parsed bodies are compared whole, local id included, so a resend built afresh from
    // changed fields would show up here.
    EXPECT_EQ(submissions().at(1).json(), submissions().at(0).json()) << "sent again as it first went";
    EXPECT_EQ(ledger.recorded().size(), 1u);
}

TEST_F(POSPaymentEntryControllerTest, AReprintAsksForNoSupervisorCodeAndEndsAfterTheScreenCloses)
{
    const auto entry = withInvoices();
    controller->setAmount(50);
    select(*entry, {QStringLiteral("INV-A")});
    await(controller->submitPaymentEntry());
    const auto submitted = stateAs<POSEntrySubmittedState>();
    ASSERT_NE(submitted, nullptr);
    ASSERT_EQ(printDialogs, 1);

    // With approval switched off, a reprint that asked for a code would be turned down, so the
    // rising counts show that no approval was needed.
    supervisorApproves = false;
    await(controller->printReceipt());
    await(controller->printReceipt());
    EXPECT_TRUE(codesAsked.isEmpty());
    // One print came from the submission and two from the calls above.
    EXPECT_EQ(printDialogs, 3);
    EXPECT_EQ(submitted->printCount(), 3);

    // The screen closes while the receipt renders.
    controller->print();
    // print() starts the work and returns, unlike printReceipt(), which is awaited. The check
    // makes sure the rendering is still under way when the controller is destroyed.
    ASSERT_TRUE(submitted->isPrinting());
    controller.reset();
    // The local pointer keeps the submitted state alive, so the end of the printing and the fourth
    // count can be read from it after the controller is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !submitted->isPrinting(); }, TestTime::limit(20000)));
    EXPECT_EQ(printDialogs, 4);
    EXPECT_EQ(submitted->printCount(), 4);
}

TEST_F(POSPaymentEntryControllerTest, TheServicesReceiptPrintsWithoutRunningItsScript)
{
    const auto entry = withInvoices();
    controller->setAmount(50);
    select(*entry, {QStringLiteral("INV-A")});
    await(controller->submitPaymentEntry());
    ASSERT_EQ(printDialogs, 1);
    const auto pages = PrintHelper::pageImages(printer->outputFileName(), 96);
    ASSERT_TRUE(pages && !pages->isEmpty());
    EXPECT_TRUE(pages->first().save(Screenshots::outputDir() + QStringLiteral("/payment_entry_receipt_first_page.png")));

    // The receipt's script would replace the whole body; the printed words show it did not run.
    const QString pdf = folder.filePath(QStringLiteral("rendered.pdf"));
    // The receipt is rendered a second time to a file of its own, whose words are then read with
    // pdftotext.
    await(HeadlessBrowser::printToPdf(stateAs<POSEntrySubmittedState>()->receipt().receipt, pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(TestTime::limit(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // The words that must be there guard the check for the one that must not: if the rendering or
    // pdftotext failed, the text would be empty and the absence of the scripted word would prove
    // nothing.
    EXPECT_TRUE(printed.contains(QStringLiteral("Payment entry PE-1"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("50.00")));
    EXPECT_FALSE(printed.contains(QStringLiteral("SCRIPTED")));
}

TEST_F(POSPaymentEntryControllerTest, LoadingFailuresAndUnreadableInvoices)
{
    // The answer is well formed but has no mode of payment, and an entry cannot be made without
    // one. The controller therefore stays in its initial state with an error text instead of
    // offering an empty choice.
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/payment-entries/master-data"),
                   envelope(QJsonObject{{QStringLiteral("currency"), QJsonObject{{QStringLiteral("id"), QStringLiteral("EGP")}, {QStringLiteral("title"), QStringLiteral("EGP")}}},
                                        {QStringLiteral("modesOfPayment"), QJsonArray{}},
                                        {QStringLiteral("projects"), QJsonArray{}},
                                        {QStringLiteral("costCenters"), QJsonArray{}}}));
    await(controller->getMasterData());
    ASSERT_NE(stateAs<POSPaymentEntryInitialState>(), nullptr);
    EXPECT_EQ(controller->stateName(), QStringLiteral("initial"));
    EXPECT_EQ(stateAs<POSPaymentEntryInitialState>()->errorText(), AppLocalizations::text(QStringLiteral("pos_no_payment_methods")));

    QString error;
    // The usual routes are put back over the empty master data, and the ledger is installed again
    // after them.
    ASSERT_TRUE(PosRoutes::install(service, &error));
    ledger.install(service);
    // One row that cannot be used spoils the whole list: although INV-A beside it is good, the
    // state stays at the master data and no partial list is offered.
    for (const QJsonObject &bad : {invoiceRow(QStringLiteral("INV-X"), QStringLiteral("10"), QStringLiteral("n/a")),
                                   invoiceRow(QStringLiteral("INV-Y"), QStringLiteral("10"), QStringLiteral("10"), false)}) {
        setInvoices({invoiceRow(QStringLiteral("INV-A"), QStringLiteral("60")), bad});
        await(controller->getMasterData());
        controller->selectCustomer(customerRow());
        await(controller->getUnpaidInvoices());
        EXPECT_EQ(controller->stateName(), QStringLiteral("masterDataLoaded")) << bad.value(QStringLiteral("id")).toString().toStdString();
    }
    EXPECT_TRUE(presenter.showedNothing());
}

TEST_F(POSPaymentEntryControllerTest, NewEntryAndClearingTheCustomerKeepOnlyWhatTheyShould)
{
    const auto entry = withInvoices();
    controller->setReceive(false);
    // The change of mode loads the invoices paid out; the test waits for them as the screen would.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entry->isLoadingInvoices(); }, TestTime::limit(10000)));
    controller->setAmount(75);
    await(controller->clearCustomer());
    const auto cleared = stateAs<POSPaymentEntryMasterDataLoadedState>();
    // Clearing the customer drops the invoices with it but keeps the amount of 75 and the
    // direction, which do not depend on the customer.
    EXPECT_EQ(controller->stateName(), QStringLiteral("masterDataLoaded"));
    EXPECT_FALSE(cleared->hasCustomer());
    EXPECT_EQ(cleared->amount(), 75);
    EXPECT_FALSE(cleared->isReceive());

    // The count is taken before the new entry so that it can be compared afterwards: starting
    // afresh resets the amount and the direction but must not ask for the listing's metadata
    // again.
    const int metaDataCalls = int(service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/listing/sales-invoices/metadata")).size());
    await(controller->clearSelections());
    const auto fresh = stateAs<POSPaymentEntryMasterDataLoadedState>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->amount(), 0);
    EXPECT_TRUE(fresh->isReceive());
    EXPECT_EQ(int(service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/listing/sales-invoices/metadata")).size()), metaDataCalls);
}

// Whatever became of the screen, an entry's answer means one thing: taken, it is in the till's books
// once; refused, nowhere; unknown, in the books at once (the customer paid) and sent again under its
// local id, by the screen's Submit while it is open and by the till once it is gone, until the
// service has it once.
TEST_F(POSPaymentEntryControllerTest, AnEntrysAnswerMeansTheSameWhetherItsScreenStaysOrGoes)
{
    enum class Answer { Taken, Refused, Cut, TimeOut, ServerError };
    struct Case
    {
        const char *name;
        Answer answer;
        bool screenGoes;
    };
    const Case cases[] = {
        {"taken", Answer::Taken, false},       {"taken as the screen goes", Answer::Taken, true},
        {"refused", Answer::Refused, false},   {"refused as the screen goes", Answer::Refused, true},
        {"answer cut", Answer::Cut, false},    {"answer cut as the screen goes", Answer::Cut, true},
        {"time-out", Answer::TimeOut, false},  {"time-out as the screen goes", Answer::TimeOut, true},
        {"500", Answer::ServerError, false},   {"500 as the screen goes", Answer::ServerError, true},
    };
    // The time-out is shared by the whole process, so it is remembered here and put back in each
    // round before anything is sent again.
    const std::chrono::milliseconds transferTimeout = HttpTransport::transferTimeout();
    const QString path = QStringLiteral("/api/pos/payment-entries");
    // One sender serves all the rounds. It is not owned by the controller, which is why an entry
    // can still be settled after its screen has gone.
    POSRecordSender &entries = sender();
    const auto store = await(till.manager->databaseController().getPOSTransactionRepository());
    // Runs over all the rounds, as the waiting receipts do in the database. Of the five rounds
    // whose screen goes, four are made and one is refused, so it ends at 4.
    qsizetype receiptsWaiting = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every round needs a new controller because half of them destroy theirs. The print dialog
        // is answered with yes at once, so no round waits for a person.
        controller = std::make_unique<Controller>(Controller::Dependencies{
            &model, till.session, UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }), &presenter,
            std::make_shared<POSPrinterController>(std::make_shared<PrintService>(printer, [](QPrinter &) -> QCoro::Task<bool> { co_return true; })),
            &entries});
        const auto entry = withInvoices();
        controller->setAmount(50);
        select(*entry, {QStringLiteral("INV-A")});
        const int rowsBefore = localRows();
        // When the screen goes, the answer is held back for 600 ms so that the controller is
        // destroyed first; when it stays there is nothing to wait for.
        const std::chrono::milliseconds wait = c.screenGoes ? std::chrono::milliseconds(600) : std::chrono::milliseconds(0);
        switch (c.answer) {
        case Answer::Taken:
            service.fault("POST", path, entryAnsweredAfter(wait));
            break;
        case Answer::Refused:
            ledger.refuseWith(QStringLiteral("Invoice INV-A is paid already"));
            service.fault("POST", path, entryAnsweredAfter(wait));
            break;
        case Answer::Cut:
            ledger.dropAnswers(1);
            service.fault("POST", path, entryAnsweredAfter(wait));
            break;
        case Answer::TimeOut:
            // The till gives up after 400 ms and the service answers after 1500 ms, so the till
            // ends without an answer whether or not the screen stays.
            HttpTransport::setTransferTimeout(std::chrono::milliseconds(400));
            service.fault("POST", path, entryAnsweredAfter(std::chrono::milliseconds(1500)));
            break;
        case Answer::ServerError:
            service.fault("POST", path, entryAnsweredAfter(wait, 500));
            break;
        }
        // Requests pile up over the rounds, so a new one is recognised by the count growing past
        // this number.
        const size_t sentBefore = submissions().size();
        if (c.screenGoes) {
            controller->submit();
            ASSERT_TRUE(QTest::qWaitFor([&] { return submissions().size() > sentBefore; }, TestTime::limit(10000)));
            controller.reset();
        } else {
            await(controller->submitPaymentEntry());
        }
        const QString localId = submissions().back().json().toObject().value(QStringLiteral("localId")).toString();
        // Made means that the payment ends up in the books, which is so for every answer but a
        // refusal. Unknown is the part of it where the till got no clear answer: cut, time-out and
        // 500.
        const bool made = c.answer != Answer::Refused;
        const bool unknown = made && c.answer != Answer::Taken;
        HttpTransport::setTransferTimeout(transferTimeout);
        if (unknown && !c.screenGoes) {
            EXPECT_EQ(controller->sendNotice(), POSTexts::text(QStringLiteral("payment_entry_answer_lost")));
            EXPECT_EQ(localRows(), rowsBefore + 1) << "counted while its answer is awaited";
            // The row is in the books and yet pending. Both hold until an answer comes, and the
            // shift can tell from this count that an entry is still open.
            EXPECT_EQ(entries.pendingEntryCount(openShift().openShiftId), 1);
            service.clearFaults();
            await(controller->submitPaymentEntry());
            EXPECT_TRUE(controller->sendNotice().isEmpty());
        }
        if (c.screenGoes || unknown) {
            // With the fault gone, the sender can get through. Waiting for the row count as well
            // as for the pending count matters for a refusal: no row may remain once the sender
            // has settled it.
            service.clearFaults();
            ASSERT_TRUE(QTest::qWaitFor([&] { return entries.pendingEntryCount(openShift().openShiftId) == 0 && localRows() == rowsBefore + (made ? 1 : 0); },
                                        TestTime::limit(20000)));
        }
        service.clearFaults();
        // The refusal would otherwise carry over into the next round.
        ledger.refuseWith(QString());
        EXPECT_EQ(localRows(), rowsBefore + (made ? 1 : 0));
        EXPECT_EQ(ledger.recorded().count(localId), made ? 1u : 0u) << "the service holds it once, or not at all";
        if (!c.screenGoes) {
            // A refused entry leaves the screen on its entry, while the others reach the submitted
            // state, for the unknown ones by way of the second submission above.
            EXPECT_EQ(stateAs<POSEntrySubmittedState>() != nullptr, made);
        }
        // The receipt of an entry whose screen went before its answer waits to be printed.
        receiptsWaiting += c.screenGoes && made ? 1 : 0;
        EXPECT_EQ(await(store->getWaitingReceipts(kUser)).size(), receiptsWaiting);
    }
}

// An entry in the till's books whose answer never came still goes after the till starts again, and
// the service and the books hold it once.
TEST_F(POSPaymentEntryControllerTest, AnEntryWhoseAnswerNeverCameGoesAgainAfterARestart)
{
    const QString path = QStringLiteral("/api/pos/payment-entries");
    const auto entry = withInvoices();
    controller->setAmount(50);
    select(*entry, {QStringLiteral("INV-A")});
    const int rowsBefore = localRows();
    // The 500 leaves the answer unknown, so the row stays in the books and is marked as still to
    // be sent.
    service.fault("POST", path, entryAnsweredAfter(std::chrono::milliseconds(0), 500));
    await(controller->submitPaymentEntry());
    const QString localId = submissions().back().json().toObject().value(QStringLiteral("localId")).toString();
    ASSERT_EQ(localRows(), rowsBefore + 1);

    controller.reset();
    // The new manager opens the same folder for the same user, so all it knows of the entry comes
    // from what was written to disk. The controller goes first because it worked with the old
    // manager.
    till.manager = std::make_unique<POSSessionManager>(QStringLiteral("acme"), kUser, nullptr, till.folder.path());
    service.clearFaults();
    const auto store = await(till.manager->databaseController().getPOSTransactionRepository());
    // Read before the sender is asked for, since from then on the entry may go at any moment.
    EXPECT_EQ(await(store->getUnsentPaymentEntries(kUser)).size(), 1) << "kept unsent across the restart";
    POSRecordSender &restarted = sender();
    // The first arrival was the one answered with 500 and the second is the resend, which nobody
    // submitted. The pending count has to be zero too, as the arrival alone does not mean that the
    // answer has been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ledger.arrivalsOf(localId) == 2 && restarted.pendingEntryCount(openShift().openShiftId) == 0; },
                                TestTime::limit(20000)));
    EXPECT_EQ(ledger.recorded().count(localId), 1u);
    EXPECT_EQ(localRows(), rowsBefore + 1);
    // The content is checked as well as the id: the amount and the one invoice must have been
    // stored with the entry, since the screen that held them is gone.
    const QJsonObject resent = submissions().back().json().toObject();
    EXPECT_EQ(resent.value(QStringLiteral("totalAmount")).toDouble(), 50);
    EXPECT_EQ(resent.value(QStringLiteral("salesInvoices")).toArray().size(), 1);

    EXPECT_TRUE(await(store->getUnsentPaymentEntries(kUser)).isEmpty()) << "an answered entry is not kept unsent";

    // No screen waited for that answer: the entry screen offers its receipt until it is printed.
    controller = makeController(restarted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->waitingReceipts().size() == 1; }, TestTime::limit(10000)));
    EXPECT_EQ(controller->waitingReceiptsText(), POSTexts::text(QStringLiteral("payment_entry_receipts_waiting"), {QStringLiteral("1")}));
    EXPECT_TRUE(controller->waitingReceipts().first().receipt.contains(QStringLiteral("50.00")));
    // The difference is compared and not the total, because earlier prints in the same test would
    // count as well.
    const int printedBefore = printDialogs;
    await(controller->printWaitingReceipt());
    EXPECT_EQ(printDialogs, printedBefore + 1);
    EXPECT_TRUE(controller->waitingReceiptsText().isEmpty());
    EXPECT_TRUE(await(store->getWaitingReceipts(kUser)).isEmpty()) << "printed, it is offered no more";
}

// The service's listing declares the filters the unpaid invoices are asked by: the entry screen
// offers the chosen customer's invoices still to pay, and one paid in full is offered no more.
TEST_F(POSPaymentEntryControllerTest, TheServiceOffersTheChosenCustomersInvoicesStillToPay)
{
    DemoListings::install(service, FakeServiceTest::kToken);
    // The unpaid invoices are given the same ledger that records the entries, so a payment taken
    // there lowers what the listing offers next.
    UnpaidInvoices::install(service, ledger);
    // Goes through the whole path each time, from master data to customer to invoices, so it also
    // works from a submitted entry. The result is empty when the controller did not reach the
    // loaded state.
    const auto offered = [&](const QString &customerId) {
        await(controller->getMasterData());
        controller->selectCustomer(customerRow(customerId));
        await(controller->getUnpaidInvoices());
        QStringList ids;
        if (const auto loaded = stateAs<POSInvoicesLoadedState>()) {
            for (const POSUnpaidInvoicePtr &invoice : loaded->invoices())
                ids << invoice->id.value_or(QString());
        }
        return ids;
    };
    // The demo's INV-0001 and INV-0005 owe nothing.
    EXPECT_EQ(offered(QStringLiteral("CUST-0002")), (QStringList{QStringLiteral("INV-0002"), QStringLiteral("INV-0003")}));
    EXPECT_EQ(offered(QStringLiteral("CUST-0003")), (QStringList{QStringLiteral("INV-0004"), QStringLiteral("INV-0006")}));
    EXPECT_EQ(offered(QStringLiteral("CUST-0001")), QStringList());

    // The call before this one ended on a customer without invoices, so the first customer is
    // loaded again to get an entry that can be paid.
    offered(QStringLiteral("CUST-0002"));
    const auto entry = stateAs<POSInvoicesLoadedState>();
    ASSERT_NE(entry, nullptr);
    // This covers all that INV-0002 owes, which is why it is missing from the next listing while
    // INV-0003 stays.
    controller->setAmount(56.25);
    select(*entry, {QStringLiteral("INV-0002")});
    await(controller->submitPaymentEntry());
    ASSERT_NE(stateAs<POSEntrySubmittedState>(), nullptr);
    EXPECT_EQ(offered(QStringLiteral("CUST-0002")), QStringList{QStringLiteral("INV-0003")}) << "paid in full";
}

// The till asks for the chosen customer's invoices by the entry's mode also where the listing leaves
// those filters undescribed, and offers none that is paid to the cent.
TEST_F(POSPaymentEntryControllerTest, TheTillAsksByCustomerAndModeAndOffersNoInvoicePaidToTheCent)
{
    const QString listing = QStringLiteral("/api/listing/sales-invoices");
    // The metadata names the profile filter alone, so the customer and the mode in the request
    // below cannot have been taken from it.
    service.onJson(QStringLiteral("GET"), listing + QStringLiteral("/metadata"),
                   envelope(QJsonObject{{QStringLiteral("filters"), QJsonArray{filter(QStringLiteral("Equality"), QStringLiteral("pos_profile_id"))}}}));
    // Of the four, 0.00 and 0.004 both come to nothing when rounded to the cent and are left out.
    // The credit of -30 is not zero and stays, so a test for amounts above zero would be wrong
    // here.
    setInvoices({invoiceRow(QStringLiteral("INV-A"), QStringLiteral("60")), invoiceRow(QStringLiteral("INV-PAID"), QStringLiteral("0.00")),
                 invoiceRow(QStringLiteral("INV-CENT"), QStringLiteral("0.004")), invoiceRow(QStringLiteral("INV-C"), QStringLiteral("-30"))});
    const auto entry = withInvoices();
    EXPECT_EQ(service.requestsTo(QStringLiteral("GET"), listing).at(0).target,
              listing + QStringLiteral("?offset=0&count=9999&pos_profile_id=MAIN-TILL&customer_id=CUST-1&mode=Receive"));
    QStringList ids;
    for (const POSUnpaidInvoicePtr &invoice : entry->invoices())
        ids << invoice->id.value_or(QString());
    EXPECT_EQ(ids, (QStringList{QStringLiteral("INV-A"), QStringLiteral("INV-C")}));

    controller->setReceive(false);
    // The change of direction starts a fetch that is not awaited, so the test waits for the second
    // request before it reads its target.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.requestsTo(QStringLiteral("GET"), listing).size() == 2; }, TestTime::limit(5000)));
    EXPECT_TRUE(service.requestsTo(QStringLiteral("GET"), listing).at(1).target.endsWith(QStringLiteral("&customer_id=CUST-1&mode=Pay")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entry->isLoadingInvoices(); }, TestTime::limit(10000))) << "answered before the test ends";
}
