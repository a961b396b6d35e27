/*
 * Builds the JSON answers a till would get from the service and a GoogleTest base class that runs
 * the real payment-entry controller against them. Base::SetUp signs in, registers the answers and
 * only then makes the controller, so a test can replace the invoice rows before the controller
 * asks for them. A test then goes through master data, customer, invoices and allocation in that
 * order, with withInvoices() and select() covering those steps. Results are read from the
 * controller's state, from the requests the fake service saw, or from the till's own database.
 */
#pragma once

#include "pos_v3/payment_entry/pos_payment_entry_controller.h"

#include "identity/feature_output_model.h"
#include "payment_entry_ledger.h"
#include "pos_v3/controllers/pos_transactions_controller.h"
#include "pos_v3/helpers/print_service.h"
#include "support/fake_online_flag.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"

#include <QJsonArray>
#include <QPrinter>
#include <QTemporaryDir>

// A till with an open shift, the fake service answering the payment-entry endpoints and a
// customer's three invoices (A 60, B 70, C -30), a printer writing PDF files, and the controller.
namespace PaymentEntryFixture {


using Controller = POSPaymentEntryController;
using namespace POSSessionFixture;

// One value serves as both raw and display text, and the id doubles as the title, so
// property("outstanding", "60") shows as "60" with no formatting applied.
inline QJsonObject property(const QString &id, const QString &value)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), id}, {QStringLiteral("value"), value}, {QStringLiteral("displayValue"), value}};
}

// Amounts are passed as text, and a negative outstanding such as "-30" makes a credit row.
inline QJsonObject invoiceRow(const QString &id, const QString &outstanding, const QString &grandTotal = QStringLiteral("500.00"), bool withPdf = true)
{
    QJsonArray links;
    // Without a PDF the row still carries a links array, only an empty one, so the key is present
    // in both cases.
    if (withPdf)
        links.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("pdf")}, {QStringLiteral("url"), QStringLiteral("http://127.0.0.1/") + id + QStringLiteral(".pdf")}});
    return {{QStringLiteral("id"), id},
            {QStringLiteral("data"), QJsonArray{property(QStringLiteral("outstanding"), outstanding),
                                                property(QStringLiteral("date"), QStringLiteral("2026-12-01T10:00:00")),
                                                property(QStringLiteral("grand_total"), grandTotal)}},
            {QStringLiteral("links"), links}};
}

// Wraps data as a successful answer: the error message is JSON null and the list of validation
// errors is empty.
inline QJsonObject envelope(const QJsonValue &data)
{
    return {{QStringLiteral("data"), data}, {QStringLiteral("errorMessage"), QJsonValue::Null}, {QStringLiteral("validationErrors"), QJsonArray{}}};
}

inline QJsonObject filter(const QString &type, const QString &id)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("id"), id}, {QStringLiteral("title"), id}};
}

inline QJsonObject modeFilter()
{
    // Starts from a plain filter and adds the lookups, which the other filters here do not carry.
    QJsonObject mode = filter(QStringLiteral("DropDown"), QStringLiteral("mode"));
    mode.insert(QStringLiteral("lookups"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("Receive")}, {QStringLiteral("title"), QStringLiteral("Receive")}},
                                                      QJsonObject{{QStringLiteral("id"), QStringLiteral("Pay")}, {QStringLiteral("title"), QStringLiteral("Pay")}}});
    return mode;
}

inline ListingItemOutputModel customerRow(const QString &id = QStringLiteral("CUST-1"))
{
    // Goes through fromJson, so the row is parsed from JSON instead of being filled in field by
    // field.
    return ListingItemOutputModel::fromJson(QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("data"), QJsonArray{property(QStringLiteral("full_name"), QStringLiteral("Huda Salem"))}},
        {QStringLiteral("links"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("pdf")}, {QStringLiteral("url"), QStringLiteral("http://127.0.0.1/c.pdf")}}}}});
}

// Makes an invoice without any request, dated like the rows of invoiceRow; the id is passed twice
// and the text between is left null.
inline POSUnpaidInvoicePtr invoice(const QString &id, double outstanding)
{
    return std::make_shared<POSUnpaidInvoice>(QDateTime(QDate(2026, 12, 1), QTime(10, 0)), id, QString(), outstanding, id);
}

class Base : public POSServiceTest
{
protected:
    void SetUp() override
    {
        POSServiceTest::SetUp();
        useEnglish();
        AppModel::LoginDetails cashier;
        cashier.token = FakeServiceTest::kToken;
        cashier.userId = kUser;
        await(model.logIn(cashier));
        // The lambda reads supervisorApproves when the prompt is raised, so a test can change the
        // answer after SetUp. Each asked feature is logged first, including those then refused.
        model.setOneTimeCodePrompt([this](const FeatureOutputModel &feature) -> QCoro::Task<bool> {
            codesAsked << feature.id.value_or(QString());
            co_return supervisorApproves;
        });
        await(model.updateFeatures({FeatureOutputModel{POSTransactionsController::reprintFeature, QStringLiteral("Reprint"),
                                                       TOTPOutputModel{QStringLiteral("KEY"), 30, true}}}));
        ledger.install(service);
        service.onJson(QStringLiteral("GET"), QStringLiteral("/api/listing/sales-invoices/metadata"),
                       envelope(QJsonObject{{QStringLiteral("filters"), QJsonArray{filter(QStringLiteral("Equality"), QStringLiteral("pos_profile_id")),
                                                                                   filter(QStringLiteral("Equality"), QStringLiteral("customer_id")),
                                                                                   modeFilter()}}}));
        // The three rows add up to 60 + 70 - 30 = 100, so an entry of 100 settles them all
        // exactly.
        setInvoices({invoiceRow(QStringLiteral("INV-A"), QStringLiteral("60")), invoiceRow(QStringLiteral("INV-B"), QStringLiteral("70")),
                     invoiceRow(QStringLiteral("INV-C"), QStringLiteral("-30"))});
        // PDF output into the temporary folder lets receipts print on a machine without a printer.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder.filePath(QStringLiteral("receipt.pdf")));
        controller = makeController(sender());
    }

    // A screen's controller over the till's sender, printing through the counting printer.
    std::unique_ptr<Controller> makeController(POSRecordSender &entries)
    {
        // The controller receives plain pointers to the model, the presenter and the sender, so
        // these must outlive it.
        return std::make_unique<Controller>(Controller::Dependencies{
            &model, till.session, UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }), &presenter,
            std::make_shared<POSPrinterController>(std::make_shared<PrintService>(printer, [printed = printed](QPrinter &) -> QCoro::Task<bool> {
                // The callback shares ownership of the counter and does not touch the fixture;
                // returning true lets the print go on with no dialog shown.
                ++*printed;
                co_return true;
            })),
            &entries});
    }

    void TearDown() override
    {
        // Released before the base tears down, while everything the controller points to still
        // exists.
        controller.reset();
        POSServiceTest::TearDown();
    }

    // The till's one sender of records, made with this test's model, beside the sync of a signed-in till.
    POSRecordSender &sender()
    {
        // One client serves both the sender and the sync. Tests call sender() again for each new
        // controller, and must do so after replacing till.manager.
        const auto client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("sender")), model);
        const UnauthorizedHandler policy(presenter, []() -> QCoro::Task<> { co_return; });
        // An entry whose answer never came goes again soon once no screen shows it.
        POSRecordSender &sender = till.manager->ensureSender({.client = client, .policy = policy, .entryRetryInterval = std::chrono::milliseconds(100)});
        till.manager->ensureSync({.client = client, .onlineSource = &online, .policy = policy});
        return sender;
    }

    // Declared before the till, so it is destroyed after it: the sync started in sender() holds
    // its address.
    FakeOnlineFlag online;

    void setInvoices(const QJsonArray &rows)
    {
        service.onJson(QStringLiteral("GET"), QStringLiteral("/api/listing/sales-invoices"), envelope(QJsonObject{{QStringLiteral("items"), rows}}));
    }

    template<typename S>
    std::shared_ptr<S> stateAs() const
    {
        // Gives null when the controller is in a different state, which tests use to wait for a
        // state or to check for it.
        return std::dynamic_pointer_cast<S>(controller->state());
    }

    // Master data loaded, the customer chosen and their invoices there.
    std::shared_ptr<POSInvoicesLoadedState> withInvoices()
    {
        await(controller->getMasterData());
        controller->selectCustomer(customerRow());
        await(controller->getUnpaidInvoices());
        auto loaded = stateAs<POSInvoicesLoadedState>();
        // A function returning a value cannot use ASSERT_NE, so a failure is recorded but null is
        // still returned to the caller.
        EXPECT_NE(loaded, nullptr);
        return loaded;
    }

    void select(POSInvoicesLoadedState &state, const QStringList &ids)
    {
        QList<POSUnpaidInvoicePtr> selection;
        // The selection follows the order of ids, not that of the list: {C, A, B} puts the credit
        // first. An unknown id is skipped silently, and a repeated one is added twice.
        for (const QString &id : ids) {
            for (const POSUnpaidInvoicePtr &candidate : state.invoices()) {
                if (candidate->id == id)
                    selection << candidate;
            }
        }
        state.setSelectedInvoices(selection);
        controller->allocateInvoices();
    }

    int localRows()
    {
        // Counts the entries stored for the open shift in the till's database, whereas
        // submissions() looks at what was posted to the service.
        const auto repository = await(till.manager->databaseController().getPOSTransactionRepository());
        return int(await(repository->getShiftPaymentEntries(openShift().openShiftId)).size());
    }

    std::vector<FakeService::Request> submissions() const
    {
        return service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/payment-entries"));
    }

    Till till;
    FakePolicyPresenter presenter;
    PaymentEntryLedger ledger;
    QTemporaryDir folder;
    std::shared_ptr<QPrinter> printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // A receipt may still print after its test: the count it reaches outlives the fixture.
    std::shared_ptr<int> printed = std::make_shared<int>(0);
    // A reference into the shared counter, so it must stay declared after printed, which has to be
    // initialised first.
    int &printDialogs = *printed;
    QStringList codesAsked;
    bool supervisorApproves = true;
    // Declared last, so it is the first of these members to be destroyed.
    std::unique_ptr<Controller> controller;
};

} // namespace PaymentEntryFixture
