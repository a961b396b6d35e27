/*
 * Sends the same one-line return through the two endpoints that take one, first with a quantity of
 * -1 and then with 1, and checks the HTTP status and what the sync ledger recorded. Both body
 * builders put in the same item line, so the two ways in are asked about the same goods. The
 * fixture runs the service inside the test's own process and posts to it over HTTP, but reads the
 * ledger directly, without a request.
 */
#include "fake_service.h"
#include "pos_routes.h"
#include "sync_ledger.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A return reaches the service by its own submission or by the sync; both ways in take it in the
// positive quantities of a sale and refuse it in negative ones.

namespace {

const QString kSignsKey = QStringLiteral("signs-functions-key");
const QString kSignsToken = QStringLiteral("signs-token");

QJsonArray waterLine(double quantity)
{
    return {QJsonObject{{"id", "WATER-1L"}, {"quantity", quantity}, {"lineNumber", 0}, {"rate", 7.25}, {"totalAppliedDiscountValue", 0.0},
                        {"serialNumber", QJsonValue::Null}, {"batchNumber", QJsonValue::Null}, {"uom", "Unit"}}};
}

QJsonObject submitted(double quantity)
{
    // The sale's fields stand at the top level here, with isSubmit beside them, while the sync
    // wraps them in a transactions array. The returned invoice is null, so no invoice is named for
    // the return.
    return {{"localId", "LOCAL-1"},
            {"invoiceId", QJsonValue::Null},
            {"openShiftId", "SHIFT-1"},
            {"deviceId", "DEVICE-1"},
            {"timestamp", "2026-12-14T09:30:15.250Z"},
            {"changeAmount", 0.0},
            {"currency", "EGP"},
            {"customerId", "CUST-1"},
            {"bypassGrandTotalDiscountValidations", false},
            {"grandTotalDiscountPercentage", 0.0},
            {"grandTotalDiscountValue", 0.0},
            {"returnedInvoiceId", QJsonValue::Null},
            {"isReturn", true},
            {"items", waterLine(quantity)},
            {"payments", QJsonArray{QJsonObject{{"paymentMethod", "Cash"}, {"paidAmount", 8.26}}}},
            {"isSubmit", true}};
}

QJsonObject synced(double quantity)
{
    const QJsonObject sale{{"isReturn", true},      {"localId", "LOCAL-1"},   {"openShiftId", "SHIFT-1"}, {"userId", "cashier"},
                           {"deviceId", "DEVICE-1"}, {"timestamp", "2026-12-14T09:30:15.250Z"},       {"changeAmount", 0.0},
                           {"currency", "EGP"},      {"customerId", "CUST-1"},
                           {"payments", QJsonArray{QJsonObject{{"paymentMethod", "Cash"}, {"paidAmount", 8.26}}}},
                           {"items", waterLine(quantity)}, {"grandTotalDiscountPercentage", 0.0}, {"grandTotalDiscountValue", 0.0}};
    return {{"apiVersion", 2}, {"awaitValidation", false}, {"transactions", QJsonArray{sale}}};
}

class ReturnSigns : public ::testing::Test
{
protected:
    // The routes, the ledger and the accepted token are all in place before the service starts, so
    // that the first request already finds them.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        sync.install(service);
        service.acceptToken(kSignsToken);
        ASSERT_GT(service.start(0), 0);
    }

    // Gives 0 when no answer came. No HTTP status is 0, so a lost connection fails the comparison
    // instead of reading an empty result.
    int post(const char *path, const QJsonObject &body)
    {
        httplib::Client client("127.0.0.1", service.port());
        const httplib::Headers headers{{"x-functions-key", kSignsKey.toStdString()}, {"Authorization", "Bearer " + kSignsToken.toStdString()}};
        const auto result = client.Post(path, headers, QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
        return result ? result->status : 0;
    }

    FakeService service{kSignsKey};
    SyncLedger sync;
};

} // namespace

TEST_F(ReturnSigns, BothWaysInTakeAReturnInPositiveQuantitiesOnly)
{
    const char *draft = "/api/pos/create-update-validate-draft-invoice?apiVersion=2";
    const char *syncPath = "/api/pos/sync";
    EXPECT_EQ(post(draft, submitted(-1)), 400);
    EXPECT_EQ(post(syncPath, synced(-1)), 400);
    // Looked at before a positive quantity is sent, since an accepted return would hide whether a
    // refused one had left a record.
    EXPECT_TRUE(sync.recorded().empty());
    EXPECT_EQ(post(draft, submitted(1)), 200);
    EXPECT_EQ(post(syncPath, synced(1)), 200);
    // Both accepted bodies carry LOCAL-1, so the two acceptances are expected to leave one record,
    // not two.
    EXPECT_EQ(sync.recorded().size(), 1U);
}
