/*
 * Runs the invoice search against a fake HTTP service and checks both ends of it: the request
 * targets the service recorded, and the pages, badges and errors the controller shows. SetUp
 * serves a first page of three invoices, and make() returns a controller whose first load has
 * already ended. A test then swaps the served reply, triggers a load through a search, filter,
 * sort or reload, and waits for paging to settle before it looks. Clearing the recorded requests
 * in between keeps the first load out of later counts.
 */
#include "pos_v3/invoices/pos_invoice_list_controller.h"

#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"
#include "support/test_time.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

using namespace POSSessionFixture;

namespace {

const QString kInvoices = QStringLiteral("/api/pos/invoices");

// Only the id depends on the number. The failure test spoils a copy by removing customerName or by
// breaking the modified date, so both have to be good here.
QJsonObject listedInvoice(int number)
{
    return QJsonObject{{"id", QStringLiteral("INV-%1").arg(number)},
                       {"status", QJsonObject{{"id", "Paid"}, {"title", "Paid"}}},
                       {"postingDate", "2026-12-01"},
                       {"grandTotal", 1234.5},
                       {"currency", "SAR"},
                       {"customer", "CUST-1"},
                       {"customerName", "Ali Hassan"},
                       {"modified", "2026-12-01T10:00:00"},
                       {"creation", "2026-12-01T09:59:00"},
                       {"pdf", "http://127.0.0.1:7070/invoices/1.pdf"}};
}

// Holds INV-first up to INV-(first + count - 1). A count of 0 gives an empty list inside a normal
// reply, which is how a test serves the end of the list.
QJsonObject page(int first, int count)
{
    QJsonArray invoices;
    for (int i = 0; i < count; ++i)
        invoices << listedInvoice(first + i);
    return QJsonObject{{"data", QJsonObject{{"invoices", invoices}}}, {"errorMessage", QJsonValue()}, {"validationErrors", QJsonArray()}};
}

using Values = POSInvoiceListController::Values;

// All five keys are present whatever the caller passes. A filter that is not set is an empty
// string, and the query test relies on such values being left out of the request.
Values filters(const QString &from, const QString &to, const QString &name = {}, const QString &mobile = {}, const QString &number = {})
{
    return {{"posting_date_from", from}, {"posting_date_to", to}, {"customer_name", name}, {"customer_mobile", mobile}, {"invoice_number", number}};
}

// The invoice search of a till with an open shift against the fake service.
class POSInvoiceListControllerTest : public POSServiceTest
{
public:
    void SetUp() override
    {
        POSServiceTest::SetUp();
        useEnglish();
        service.onJson("GET", kInvoices, page(1, 3));
    }

    // Hands back the controller after its first page has arrived, so one request is already
    // recorded. Tests that count requests clear them after this call.
    std::unique_ptr<POSInvoiceListController> make()
    {
        UnauthorizedHandler policy(presenter, [this]() -> QCoro::Task<> {
            ++logouts;
            co_return;
        });
        auto controller = std::make_unique<POSInvoiceListController>(model, policy, makeLogger("test"), till.session);
        controller->initialize();
        settle(*controller);
        return controller;
    }

    // Waits until no page is on its way.
    static void settle(const POSInvoiceListController &controller)
    {
        // An ASSERT may only stand in a function returning void, and on failure it leaves this
        // helper, not the calling test. Both loading states are waited out, so a load that ends in
        // an error settles as well as one that succeeds.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const auto status = controller.paging()->status();
            return status != PagingController::Status::LoadingFirstPage && status != PagingController::Status::LoadingNextPage;
        }, TestTime::limit(5000)));
    }

    // The target includes the query string, while requestsTo matches on the bare path, so one call
    // collects the searches whatever their filters were.
    QStringList targets() const
    {
        QStringList sent;
        for (const auto &request : service.requestsTo("GET", kInvoices))
            sent << request.target;
        return sent;
    }

    Till till;
    FakePolicyPresenter presenter;
    int logouts = 0;
};

TEST_F(POSInvoiceListControllerTest, TheQueryKeepsItsOrderEncodesValuesAndLeavesEmptyFiltersOut)
{
    const auto controller = make();
    // Comparing the whole list also proves that initialize() sent one request and not two.
    EXPECT_EQ(targets(), QStringList{"/api/pos/invoices?posProfileId=MAIN-TILL&offset=0&count=20&sort=modified_desc"});

    service.clearRequests();
    // One date is written with a T and the other with a space, and both must reach the query as
    // the bare day. The empty customer name and mobile must not appear at all.
    controller->updateFilters(filters("2024-03-01T00:00:00.000", "2024-03-05 00:00:00.000", "", "", "INV/7 ب"));
    settle(*controller);
    controller->search(QStringLiteral("a b&c"));
    settle(*controller);
    controller->updateSort(3);
    settle(*controller);
    ASSERT_FALSE(targets().isEmpty());
    // The space becomes +, the & becomes %26 so that it cannot split the query, the / becomes %2F,
    // and the Arabic letter is sent as its two UTF-8 bytes, D8 A8.
    EXPECT_EQ(targets().last(), "/api/pos/invoices?posProfileId=MAIN-TILL&offset=0&count=20&search=a+b%26c"
                                "&invoiceNumber=INV%2F7+%D8%A8&sort=creation_asc&from=2024-03-01&to=2024-03-05");
}

TEST_F(POSInvoiceListControllerTest, AFullPageAsksForTheNextOffsetAndAShortOneEndsTheList)
{
    // Twenty rows equal the count of 20 in the query, so the controller cannot know yet whether
    // more follow and stays Ongoing. The empty page served next is what ends the list.
    service.onJson("GET", kInvoices, page(1, 20));
    const auto controller = make();
    EXPECT_EQ(controller->paging()->rowCount(), 20);
    EXPECT_EQ(controller->paging()->status(), PagingController::Status::Ongoing);

    service.onJson("GET", kInvoices, page(21, 0));
    controller->paging()->loadMore();
    settle(*controller);
    EXPECT_EQ(controller->paging()->status(), PagingController::Status::Completed);
    EXPECT_EQ(controller->paging()->rowCount(), 20);
    // The closing & keeps an offset such as 200 from matching.
    EXPECT_TRUE(targets().last().contains("&offset=20&")) << targets().last().toStdString();

    // A reload starts over from the first offset.
    service.clearRequests();
    service.onJson("GET", kInvoices, page(1, 2));
    await(controller->reload());
    EXPECT_EQ(controller->paging()->rowCount(), 2);
    EXPECT_EQ(targets().size(), 1);
    EXPECT_TRUE(targets().first().contains("&offset=0&"));
}

TEST_F(POSInvoiceListControllerTest, TheCardShowsItsFieldsWithNotAvailableForMissingValues)
{
    const auto controller = make();
    const QVariantMap card = controller->paging()->itemList().first().toMap();
    QStringList values;
    for (const QVariant &field : card.value("fields").toList())
        values << field.toMap().value("value").toString();
    // The first invoice has no value for two of the six fields, and these read N/A instead of
    // being dropped, so the positions stay fixed. The amount 1234.5 is padded to two decimals.
    EXPECT_EQ(values, (QStringList{"INV-1", "N/A", "Tue, 1 Dec 2026", "Ali Hassan", "N/A", "1234.50 SAR"}));
    EXPECT_EQ(card.value("statusColor").toString(), "#00BC35");
    EXPECT_FALSE(card.value("isReturn").toBool());
}

TEST_F(POSInvoiceListControllerTest, SortAndFiltersReloadOnlyWhenTheyChangeAndShowAsBadges)
{
    const auto controller = make();
    service.clearRequests();

    // These three calls repeat what the controller already holds after its first load: no search
    // text, sort 0 and empty filters. None of them may cost a request.
    controller->search(QString());
    controller->updateSort(0);
    controller->updateFilters(filters("", ""));
    EXPECT_TRUE(targets().isEmpty());
    EXPECT_FALSE(controller->hasNonDefaultSort());
    EXPECT_FALSE(controller->hasFilters());
    EXPECT_TRUE(controller->appliedCriteria().isEmpty());

    controller->updateSort(1);
    settle(*controller);
    // Five filter fields give four badges, since the two dates share one. With the sort badge that
    // makes the five expected below, and four once the sort is back at 0.
    controller->updateFilters(filters("2024-03-01 00:00:00.000", "2024-03-05 00:00:00.000", "Ali", "0100", "INV-9"));
    settle(*controller);
    EXPECT_TRUE(controller->hasNonDefaultSort());
    EXPECT_TRUE(controller->hasFilters());
    const QList<Criterion> expected{{CriterionType::Sort, "Sorted: Last modified last"},
                                    {CriterionType::Filter, "Posted 2024-03-01 to 2024-03-05"},
                                    {CriterionType::Filter, "Customer: Ali"},
                                    {CriterionType::Filter, "Mobile: 0100"},
                                    {CriterionType::Filter, "Invoice: INV-9"}};
    EXPECT_EQ(controller->appliedCriteria(), expected);
    // The form keeps the full timestamp it was given, though the badge shows just the day.
    EXPECT_EQ(controller->filterForm().first().value, "2024-03-01 00:00:00.000");

    // Back to the default sort: its badge goes and the list reloads.
    service.clearRequests();
    controller->updateSort(0);
    settle(*controller);
    EXPECT_EQ(targets().size(), 1);
    EXPECT_EQ(controller->appliedCriteria().size(), 4);
}

TEST_F(POSInvoiceListControllerTest, ThePostingDateRangeNeedsBothEndsInOrder)
{
    const auto controller = make();
    struct Case
    {
        const char *name;
        Values values;
        bool valid;
        QString message;
    };
    // A range is either absent or complete, and its ends may fall on the same day. A single end is
    // refused whichever one it is, with the same message.
    const QList<Case> cases{
        {"only a start", filters("2024-03-05 00:00:00.000", ""), false, "Choose both posting dates"},
        {"only an end", filters("", "2024-03-05 00:00:00.000"), false, "Choose both posting dates"},
        {"end before start", filters("2024-03-05 00:00:00.000", "2024-03-01 00:00:00.000"), false,
         "The first posting date is after the last"},
        {"same day", filters("2024-03-05 00:00:00.000", "2024-03-05 00:00:00.000"), true, ""},
        {"no dates", filters("", ""), true, ""},
    };
    for (const Case &c : cases) {
        const ValidationResult result = controller->validateFilters(c.values);
        EXPECT_EQ(result.isValid, c.valid) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
    }
}

TEST_F(POSInvoiceListControllerTest, AFailedOrBrokenReplySetsTheErrorAndAReloadClearsIt)
{
    struct Case
    {
        const char *name;
        // Run inside the loop, after a good first load, so the failure hits the reload. The
        // lambdas hold references to the spoiled invoices above, which therefore have to live as
        // long as the table.
        std::function<void()> breakService;
        QString error;
    };
    QJsonObject withoutName = listedInvoice(1);
    withoutName.remove("customerName");
    QJsonObject badDate = listedInvoice(2);
    badDate["modified"] = "yesterday";
    const QList<Case> cases{
        {"refused",
         [&] {
             // The reply carries two texts, and the one from validationErrors is shown in
             // preference to errorMessage.
             service.onJson("GET", kInvoices,
                            QJsonObject{{"data", QJsonValue()},
                                        {"errorMessage", "Not allowed"},
                                        {"validationErrors", QJsonArray{QJsonObject{{"code", "x"}, {"message", "Profile closed"}}}}},
                            400);
         },
         "Profile closed"},
        {"refused without text",
         [&] { service.onJson("GET", kInvoices, QJsonObject{{"data", QJsonValue()}, {"errorMessage", QJsonValue()}}, 500); }, "Error"},
        {"required key missing",
         [&] { service.onJson("GET", kInvoices, QJsonObject{{"data", QJsonObject{{"invoices", QJsonArray{withoutName}}}}}); }, "Error"},
        {"date that does not parse",
         [&] { service.onJson("GET", kInvoices, QJsonObject{{"data", QJsonObject{{"invoices", QJsonArray{badDate}}}}}); }, "Error"},
        {"not JSON",
         [&] {
             FakeService::Fault html;
             html.nonJsonBody = true;
             service.fault("GET", kInvoices, html);
         },
         "Error"},
        {"connection lost",
         [&] {
             FakeService::Fault drop;
             drop.dropConnection = true;
             service.fault("GET", kInvoices, drop);
         },
         "Error"},
    };
    for (const Case &c : cases) {
        // A fault left by the previous case would spoil the first load of this one, which has to
        // succeed for the later error to mean anything.
        service.clearFaults();
        service.onJson("GET", kInvoices, page(1, 3));
        const auto controller = make();
        ASSERT_EQ(controller->error(), QString()) << c.name;
        c.breakService();
        await(controller->reload());
        EXPECT_EQ(controller->error(), c.error) << c.name;
        EXPECT_EQ(controller->paging()->status(), PagingController::Status::FirstPageError) << c.name;

        // A case breaks the service either by a fault or by a bad reply, so recovery needs both
        // undone before the reload.
        service.clearFaults();
        service.onJson("GET", kInvoices, page(1, 3));
        await(controller->reload());
        EXPECT_EQ(controller->error(), QString()) << c.name;
        EXPECT_EQ(controller->paging()->rowCount(), 3) << c.name;
    }
}

} // namespace
