#include "demo_identity.h"
#include "support/test_time.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

namespace {

const std::string kRunKey = "local-functions-key";

QString utcNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QJsonObject standaloneSale(const QString &localId, const QString &shiftId)
{
    const QJsonObject line{{QStringLiteral("id"), QStringLiteral("WATER-1L")}, {QStringLiteral("lineNumber"), 1},
                           {QStringLiteral("quantity"), 2}, {QStringLiteral("rate"), 7.25},
                           {QStringLiteral("totalAppliedDiscountValue"), 0}};
    return {{QStringLiteral("localId"), localId},
            {QStringLiteral("openShiftId"), shiftId},
            {QStringLiteral("deviceId"), QStringLiteral("till-1")},
            {QStringLiteral("timestamp"), utcNow()},
            {QStringLiteral("changeAmount"), 0},
            {QStringLiteral("currency"), QStringLiteral("EGP")},
            {QStringLiteral("customerId"), QStringLiteral("CUST-1")},
            {QStringLiteral("payments"), QJsonArray{QJsonObject{{QStringLiteral("paymentMethod"), QStringLiteral("Cash")},
                                                                {QStringLiteral("paidAmount"), 20}}}},
            {QStringLiteral("items"), QJsonArray{line}},
            {QStringLiteral("grandTotalDiscountPercentage"), 0},
            {QStringLiteral("grandTotalDiscountValue"), 0}};
}

std::string compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// The fake service program started as ./scripts/run starts it, talked to over HTTP.
class StandaloneService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        process.setProgram(QStringLiteral(VENDORA_FAKE_SERVICE));
        process.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--functions-key"), QString::fromStdString(kRunKey),
                              QStringLiteral("--routes"), QStringLiteral(VENDORA_SOURCE_DIR "/tests/fake_service/demo_routes.json"),
                              QStringLiteral("--items"), QStringLiteral("0")});
        process.start();
        ASSERT_TRUE(saysSoon(QStringLiteral("listening on"))) << output.toStdString();
        const QRegularExpressionMatch address = QRegularExpression(QStringLiteral("127.0.0.1:(\\d+)")).match(output);
        ASSERT_TRUE(address.hasMatch());
        port = address.captured(1).toInt();
    }

    void TearDown() override
    {
        process.terminate();
        process.waitForFinished(TestTime::limit(5000));
    }

    ::testing::AssertionResult saysSoon(const QString &text)
    {
        return TestTime::waitUntil(
            [&] {
                output += QString::fromUtf8(process.readAllStandardOutput());
                return output.contains(text);
            },
            5000, [&] { return output + QString::fromUtf8(process.readAllStandardError()); });
    }

    httplib::Result post(const QString &path, const QJsonObject &body)
    {
        httplib::Client client("127.0.0.1", port);
        return client.Post(path.toStdString(), headers(), compact(body), "application/json");
    }

    httplib::Result get(const QString &path)
    {
        httplib::Client client("127.0.0.1", port);
        return client.Get(path.toStdString(), headers());
    }

    static httplib::Headers headers()
    {
        return {{"x-functions-key", kRunKey}, {"Authorization", "Bearer " + DemoIdentity::token.toStdString()}};
    }

    static QJsonObject dataOf(const httplib::Result &result)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object().value(QStringLiteral("data")).toObject();
    }

    QString openShift()
    {
        QJsonArray amounts;
        for (const char *method : {"Cash", "Card"})
            amounts.append(QJsonObject{{QStringLiteral("paymentMethod"), QLatin1String(method)}, {QStringLiteral("amount"), 0}});
        const auto opened = post(QStringLiteral("/api/pos/shifts/open"), {{QStringLiteral("profileId"), QStringLiteral("MAIN-TILL")},
                                                                         {QStringLiteral("timestamp"), utcNow()},
                                                                         {QStringLiteral("openingAmounts"), amounts}});
        return opened && opened->status == 200 ? dataOf(opened).value(QStringLiteral("openShiftId")).toString() : QString();
    }

    httplib::Result closeShift(const QString &shiftId)
    {
        QJsonArray amounts;
        for (const char *method : {"Cash", "Card"})
            amounts.append(QJsonObject{{QStringLiteral("paymentMethod"), QLatin1String(method)}, {QStringLiteral("amount"), 0}});
        return post(QStringLiteral("/api/pos/shifts/%1/close").arg(shiftId), {{QStringLiteral("timestamp"), utcNow()},
                                                                               {QStringLiteral("transactionsCount"), 2},
                                                                               {QStringLiteral("closingAmounts"), amounts}});
    }

    // Today's invoices the search lists, by local id.
    std::map<QString, QJsonArray> invoicesToday()
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const auto found = get(QStringLiteral("/api/pos/invoices?posProfileId=MAIN-TILL&offset=0&count=20&from=%1&to=%1").arg(today));
        std::map<QString, QJsonArray> byLocalId;
        if (found && found->status == 200) {
            for (const QJsonValue row : dataOf(found).value(QStringLiteral("invoices")).toArray())
                byLocalId[row[QStringLiteral("localId")].toString()].append(row);
        }
        return byLocalId;
    }

    bool acceptsConnections() const
    {
        httplib::Client client("127.0.0.1", port);
        return bool(client.Get("/"));
    }

    QProcess process;
    QString output;
    int port = 0;
};

} // namespace

// A sale, a return and a payment entry each reach the service twice, as after a lost answer: it
// holds each once, and the invoice search finds the day's sale, which a return can then be made against.
TEST_F(StandaloneService, HoldsWhatArrivesTwiceOnceAndFindsTodaysSale)
{
    const QString shiftId = openShift();
    ASSERT_FALSE(shiftId.isEmpty());
    const QJsonObject synced = standaloneSale(QStringLiteral("SYNCED-1"), shiftId);
    QJsonObject online = standaloneSale(QStringLiteral("ONLINE-1"), shiftId);
    online.insert(QStringLiteral("isSubmit"), true);
    double pricedTotal = 0;
    for (int time = 0; time < 2; ++time) {
        ASSERT_EQ(post(QStringLiteral("/api/pos/sync"), {{QStringLiteral("apiVersion"), 2}, {QStringLiteral("transactions"), QJsonArray{synced}}})->status, 200);
        const auto submitted = post(QStringLiteral("/api/pos/create-update-validate-draft-invoice"), online);
        ASSERT_EQ(submitted->status, 200);
        pricedTotal = dataOf(submitted)[QStringLiteral("grandTotal")].toDouble();
    }
    ASSERT_GT(pricedTotal, 0);

    std::map<QString, QJsonArray> listed = invoicesToday();
    for (const QString &localId : {QStringLiteral("SYNCED-1"), QStringLiteral("ONLINE-1")}) {
        SCOPED_TRACE(localId.toStdString());
        ASSERT_EQ(listed[localId].size(), 1);
        const QJsonObject invoice = listed[localId][0].toObject();
        EXPECT_EQ(invoice[QStringLiteral("status")][QStringLiteral("id")].toString(), QStringLiteral("Paid"));
        EXPECT_DOUBLE_EQ(invoice[QStringLiteral("grandTotal")].toDouble(), pricedTotal);
        EXPECT_EQ(invoice[QStringLiteral("customerName")].toString(), QStringLiteral("Ali Hassan"));
    }

    // The sale's details give its lines as sold, and a return against it is priced from them.
    const QString invoiceId = listed[QStringLiteral("SYNCED-1")][0][QStringLiteral("id")].toString();
    const auto details = get(QStringLiteral("/api/pos/invoice-details/%1?apiVersion=3").arg(invoiceId));
    ASSERT_EQ(details->status, 200);
    const QJsonObject soldLine = dataOf(details)[QStringLiteral("items")][0].toObject();
    EXPECT_EQ(soldLine[QStringLiteral("id")].toString(), QStringLiteral("WATER-1L"));
    EXPECT_DOUBLE_EQ(soldLine[QStringLiteral("quantity")].toDouble(), 2);
    EXPECT_DOUBLE_EQ(soldLine[QStringLiteral("rate")].toDouble(), 7.25);
    struct ReturnCase
    {
        const char *name;
        double quantity;
        int status;
    };
    const ReturnCase returns[] = {{"what was sold", 2, 200}, {"more than was sold", 3, 400}};
    for (const ReturnCase &c : returns) {
        SCOPED_TRACE(c.name);
        QJsonObject refund = standaloneSale(QStringLiteral("RETURN-%1").arg(c.quantity), shiftId);
        refund.insert(QStringLiteral("isReturn"), true);
        refund.insert(QStringLiteral("isSubmit"), true);
        refund.insert(QStringLiteral("returnedInvoiceId"), invoiceId);
        QJsonArray lines = refund[QStringLiteral("items")].toArray();
        QJsonObject line = lines[0].toObject();
        line.insert(QStringLiteral("quantity"), c.quantity);
        lines[0] = line;
        refund.insert(QStringLiteral("items"), lines);
        for (int time = 0; time < 2; ++time) {
            const auto answer = post(QStringLiteral("/api/pos/create-update-validate-draft-invoice"), refund);
            ASSERT_EQ(answer->status, c.status) << answer->body;
            if (c.status == 200) {
                EXPECT_DOUBLE_EQ(dataOf(answer)[QStringLiteral("grandTotal")].toDouble(), -pricedTotal);
            }
        }
        EXPECT_EQ(invoicesToday()[refund[QStringLiteral("localId")].toString()].size(), c.status == 200 ? 1 : 0);
    }

    QJsonObject entry{{QStringLiteral("localId"), QStringLiteral("ENTRY-1")}, {QStringLiteral("customerId"), QStringLiteral("CUST-1")},
                      {QStringLiteral("mode"), QStringLiteral("Receive")}, {QStringLiteral("modeOfPayment"), QStringLiteral("Cash")},
                      {QStringLiteral("totalAmount"), 50}};
    QStringList entryIds;
    for (int time = 0; time < 2; ++time)
        entryIds << dataOf(post(QStringLiteral("/api/pos/payment-entries"), entry))[QStringLiteral("paymentEntryId")].toString();
    EXPECT_FALSE(entryIds[0].isEmpty());
    EXPECT_EQ(entryIds[1], entryIds[0]);
}

// SIGUSR1 takes the service offline, so the till's connections are refused; SIGUSR2 brings it back on
// the same port with the shift it had opened and the sales it held.
TEST_F(StandaloneService, AnOfflineSpellKeepsTheOpenShiftAndTheHeldSales)
{
    const QString shiftId = openShift();
    ASSERT_FALSE(shiftId.isEmpty());
    ASSERT_EQ(post(QStringLiteral("/api/pos/sync"),
                   {{QStringLiteral("apiVersion"), 2}, {QStringLiteral("transactions"), QJsonArray{standaloneSale(QStringLiteral("BEFORE-1"), shiftId)}}})
                  ->status,
              200);

    ::kill(static_cast<pid_t>(process.processId()), SIGUSR1);
    ASSERT_TRUE(TestTime::waitUntil([&] { return !acceptsConnections(); }, 10000, [&] { return output; }));
    EXPECT_FALSE(closeShift(shiftId));

    ::kill(static_cast<pid_t>(process.processId()), SIGUSR2);
    ASSERT_TRUE(saysSoon(QStringLiteral("back online")));
    EXPECT_TRUE(acceptsConnections());
    EXPECT_EQ(invoicesToday()[QStringLiteral("BEFORE-1")].size(), 1);
    const auto closed = closeShift(shiftId);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->status, 200) << closed->body;
}
