/*
 * Runs the fake service as a process of its own for each test and drives it over HTTP and by
 * signals, checking what it holds after repeats, refusals and a spell offline. The port is read
 * from the program's printed output, and the requests that follow go to it. Tests that sell open a
 * shift first and put its id in each sale. What was sent is then looked up in the invoice search
 * by its local id, and the invoice id found there is what a return names. The service's state is
 * never touched directly: it is judged by statuses, bodies, printed text and exit code.
 */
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

// Given to the program on its command line and sent in the x-functions-key header of the requests,
// so both sides use the same value.
const std::string kRunKey = "local-functions-key";

// The time is in UTC, so the text ends in Z and carries milliseconds, as in
// 2026-01-05T09:30:15.250Z.
QString utcNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// A body of two bottles at 7.25 that goes to the sync as it stands; the tests add isSubmit for the
// other endpoint, and isReturn with the invoice for a return. The timestamp is taken when the body
// is built, so sending one body twice repeats its timestamp as well as its local id.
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
    // The port asked for is 0, so the real one is known only once the program has printed it. The
    // wait must therefore come before any request.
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

    // Runs even when an assertion in SetUp failed, so a program that started but never printed its
    // address is ended here too. As each test has its own process, nothing held by one test
    // reaches the next.
    void TearDown() override
    {
        process.terminate();
        process.waitForFinished(TestTime::limit(5000));
    }

    ::testing::AssertionResult saysSoon(const QString &text)
    {
        return TestTime::waitUntil(
            [&] {
                // Each read hands over only what is new, so it is added to what came before. A
                // text that arrives in two pieces is still found, but one printed earlier matches
                // at once, so a caller must wait for words not seen yet.
                output += QString::fromUtf8(process.readAllStandardOutput());
                return output.contains(text);
            },
            5000, [&] { return output + QString::fromUtf8(process.readAllStandardError()); });
    }

    // The result is false when no answer came, as while the service is offline, and must not be
    // dereferenced then.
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

    // Needs a result that holds an answer. A body that is not JSON, or has no data object, gives
    // an empty object, whose fields then read as empty text, 0 or an empty array.
    static QJsonObject dataOf(const httplib::Result &result)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object().value(QStringLiteral("data")).toObject();
    }

    // Gives an empty id when no answer came or the status is not 200; the tests assert on that
    // before they use it.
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

    // Hands back the raw result, so that a caller can tell no answer at all from a refusal.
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
        // The one argument fills both places of %1, so the search runs from today to today.
        const auto found = get(QStringLiteral("/api/pos/invoices?posProfileId=MAIN-TILL&offset=0&count=20&from=%1&to=%1").arg(today));
        // Rows are gathered in an array for each local id, so a sale held twice shows as a size of
        // 2 instead of one row replacing the other. An id that was not listed reads as an empty
        // array, and a failed search gives an empty map.
        std::map<QString, QJsonArray> byLocalId;
        if (found && found->status == 200) {
            for (const QJsonValue row : dataOf(found).value(QStringLiteral("invoices")).toArray())
                byLocalId[row[QStringLiteral("localId")].toString()].append(row);
        }
        return byLocalId;
    }

    // Any HTTP answer counts, an error status too: the result is false only when the request got
    // no answer.
    bool acceptsConnections() const
    {
        httplib::Client client("127.0.0.1", port);
        return bool(client.Get("/"));
    }

    QProcess process;
    // All that the program has printed and saysSoon has read so far.
    QString output;
    // Stays 0 until SetUp has read the port from the output.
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
    // Taken from the service's answer, not worked out here. The synced sale has the same line, so
    // it must be listed at the same total, and a return of all of it must come to the same amount
    // below zero.
    double pricedTotal = 0;
    // The second round sends the very same bodies, so both endpoints meet local ids they already
    // hold and must still answer 200.
    for (int time = 0; time < 2; ++time) {
        ASSERT_EQ(post(QStringLiteral("/api/pos/sync"), {{QStringLiteral("apiVersion"), 2}, {QStringLiteral("transactions"), QJsonArray{synced}}})->status, 200);
        const auto submitted = post(QStringLiteral("/api/pos/create-update-validate-draft-invoice"), online);
        ASSERT_EQ(submitted->status, 200);
        pricedTotal = dataOf(submitted)[QStringLiteral("grandTotal")].toDouble();
    }
    // A missing total would read as 0, and the comparisons below could then agree on nothing.
    ASSERT_GT(pricedTotal, 0);

    std::map<QString, QJsonArray> listed = invoicesToday();
    for (const QString &localId : {QStringLiteral("SYNCED-1"), QStringLiteral("ONLINE-1")}) {
        SCOPED_TRACE(localId.toStdString());
        // Each sale was sent twice, so one row shows that the repeat added none.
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
    // The order matters: the first case returns both bottles sold, and the second then asks for
    // three on the same invoice.
    const ReturnCase returns[] = {{"what was sold", 2, 200}, {"more than was sold", 3, 400}};
    for (const ReturnCase &c : returns) {
        SCOPED_TRACE(c.name);
        // The quantity makes the local id, RETURN-2 and RETURN-3, so the two cases are different
        // returns while both sends within a case are the same one.
        QJsonObject refund = standaloneSale(QStringLiteral("RETURN-%1").arg(c.quantity), shiftId);
        refund.insert(QStringLiteral("isReturn"), true);
        refund.insert(QStringLiteral("isSubmit"), true);
        refund.insert(QStringLiteral("returnedInvoiceId"), invoiceId);
        // The array and the line are copies, so the changed line has to be put back into the array
        // and the array back into the body.
        QJsonArray lines = refund[QStringLiteral("items")].toArray();
        QJsonObject line = lines[0].toObject();
        line.insert(QStringLiteral("quantity"), c.quantity);
        lines[0] = line;
        refund.insert(QStringLiteral("items"), lines);
        // The second send of RETURN-2 comes when nothing is left to return, and must still be
        // answered with 200 and the same total.
        for (int time = 0; time < 2; ++time) {
            const auto answer = post(QStringLiteral("/api/pos/create-update-validate-draft-invoice"), refund);
            ASSERT_EQ(answer->status, c.status) << answer->body;
            if (c.status == 200) {
                EXPECT_DOUBLE_EQ(dataOf(answer)[QStringLiteral("grandTotal")].toDouble(), -pricedTotal);
            }
        }
        // Two sends of the accepted return leave one row, and two of the refused one leave none.
        EXPECT_EQ(invoicesToday()[refund[QStringLiteral("localId")].toString()].size(), c.status == 200 ? 1 : 0);
    }

    QJsonObject entry{{QStringLiteral("localId"), QStringLiteral("ENTRY-1")}, {QStringLiteral("customerId"), QStringLiteral("CUST-1")},
                      {QStringLiteral("mode"), QStringLiteral("Receive")}, {QStringLiteral("modeOfPayment"), QStringLiteral("Cash")},
                      {QStringLiteral("totalAmount"), 50}};
    QStringList entryIds;
    for (int time = 0; time < 2; ++time)
        entryIds << dataOf(post(QStringLiteral("/api/pos/payment-entries"), entry))[QStringLiteral("paymentEntryId")].toString();
    // Without this, two failed answers would give two empty ids and pass as equal.
    EXPECT_FALSE(entryIds[0].isEmpty());
    EXPECT_EQ(entryIds[1], entryIds[0]);
}

// Returns against a sale's invoice, by either endpoint: its details give what of each line is left
// to return, a return past it is refused with why and held nowhere, and the same return arriving
// again (its answer lost) is the one held: taken again, never refused as returned already.
TEST_F(StandaloneService, AnInvoiceLineComesBackNoMoreThanItSoldAndTheSameReturnAgainIsTaken)
{
    const QString shiftId = openShift();
    ASSERT_FALSE(shiftId.isEmpty());
    QJsonObject sold = standaloneSale(QStringLiteral("SOLD-1"), shiftId);
    QJsonArray soldLines = sold[QStringLiteral("items")].toArray();
    QJsonObject water = soldLines[0].toObject();
    // Three bottles leave room for a return of part of the line, and the phone added below brings
    // a line with a serial number.
    water.insert(QStringLiteral("quantity"), 3);
    soldLines[0] = water;
    soldLines.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("PHONE-X")}, {QStringLiteral("lineNumber"), 2},
                                 {QStringLiteral("quantity"), 1}, {QStringLiteral("rate"), 9000},
                                 {QStringLiteral("totalAppliedDiscountValue"), 0}, {QStringLiteral("serialNumber"), QStringLiteral("SN-0002")}});
    sold.insert(QStringLiteral("items"), soldLines);
    // Sends one sale at a time, so the answer's status is about that sale alone.
    const auto sync = [&](const QJsonObject &sale) {
        return post(QStringLiteral("/api/pos/sync"), {{QStringLiteral("apiVersion"), 2}, {QStringLiteral("transactions"), QJsonArray{sale}}});
    };
    ASSERT_EQ(sync(sold)->status, 200);
    const QString invoiceId = invoicesToday()[QStringLiteral("SOLD-1")][0][QStringLiteral("id")].toString();
    ASSERT_FALSE(invoiceId.isEmpty());
    // Gives the quantities in the order of the invoice's lines, bottles first and the phone
    // second. A missing field reads as -1, since 0 is a proper answer meaning that nothing is
    // left.
    const auto leftToReturn = [&] {
        std::vector<double> left;
        const auto details = get(QStringLiteral("/api/pos/invoice-details/%1?apiVersion=3").arg(invoiceId));
        for (const QJsonValue line : dataOf(details)[QStringLiteral("items")].toArray())
            left.push_back(line[QStringLiteral("returnableQuantity")].toDouble(-1));
        return left;
    };
    ASSERT_EQ(leftToReturn(), (std::vector<double>{3, 1}));

    // Submitted and Checked go to the same endpoint with isSubmit true or false; Synced goes to
    // the sync without that field.
    enum class Way { Submitted, Synced, Checked };
    struct Step
    {
        const char *name;
        Way way;
        QString localId;
        QJsonObject line;
        QString refusal; // empty when taken; %1 is the invoice
        // What is left on the bottle line and the phone line after the step; a refused step
        // repeats the numbers of the step before it.
        std::vector<double> left;
    };
    QJsonObject twoBottles = soldLines[0].toObject();
    twoBottles.insert(QStringLiteral("quantity"), 2);
    QJsonObject oneBottle = twoBottles;
    oneBottle.insert(QStringLiteral("quantity"), 1);
    const QJsonObject phone = soldLines[1].toObject();
    const QString onlyOne = QStringLiteral("Only 1 of item WATER-1L on invoice %1 is left to return");
    // The steps build on each other and must run in this order. RET-1 takes the bottles from 3 to
    // 1, and its two repeats leave them there. RET-2 and RET-3 each ask for 2 with 1 left and are
    // refused. RET-4 takes the phone from 1 to 0, RET-6 the last bottle from 1 to 0, and RET-7
    // then gets the message for a line with nothing left.
    const Step steps[] = {
        {"two bottles, submitted", Way::Submitted, QStringLiteral("RET-1"), twoBottles, {}, {1, 1}},
        {"the same return again, its answer lost", Way::Submitted, QStringLiteral("RET-1"), twoBottles, {}, {1, 1}},
        {"the same return again by the sync", Way::Synced, QStringLiteral("RET-1"), twoBottles, {}, {1, 1}},
        {"two more by the sync", Way::Synced, QStringLiteral("RET-2"), twoBottles, onlyOne, {1, 1}},
        {"two more checked as a draft", Way::Checked, QStringLiteral("RET-3"), twoBottles, onlyOne, {1, 1}},
        {"the phone by its serial", Way::Synced, QStringLiteral("RET-4"), phone, {}, {1, 0}},
        {"the phone again under another number", Way::Submitted, QStringLiteral("RET-5"), phone,
         QStringLiteral("Serial number SN-0002 of invoice %1 has been returned already"), {1, 0}},
        {"the last bottle", Way::Submitted, QStringLiteral("RET-6"), oneBottle, {}, {0, 0}},
        {"a bottle more", Way::Synced, QStringLiteral("RET-7"), oneBottle,
         QStringLiteral("Item WATER-1L of invoice %1 has been returned already"), {0, 0}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        QJsonObject refund = standaloneSale(step.localId, shiftId);
        refund.insert(QStringLiteral("isReturn"), true);
        refund.insert(QStringLiteral("returnedInvoiceId"), invoiceId);
        refund.insert(QStringLiteral("items"), QJsonArray{step.line});
        if (step.way != Way::Synced)
            refund.insert(QStringLiteral("isSubmit"), step.way == Way::Submitted);
        const auto answer = step.way == Way::Synced ? sync(refund) : post(QStringLiteral("/api/pos/create-update-validate-draft-invoice"), refund);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, step.refusal.isEmpty() ? 200 : 400) << answer->body;
        if (!step.refusal.isEmpty()) {
            const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(answer->body)).object();
            // The expected texts keep %1 until here, where the invoice's id is filled in.
            EXPECT_EQ(body[QStringLiteral("errorMessage")].toString(), step.refusal.arg(invoiceId));
        }
        // Read after refused and checked steps as well, which must not use up any of what is left.
        EXPECT_EQ(leftToReturn(), step.left);
    }
    // Each return taken is held once; none refused is held.
    std::map<QString, QJsonArray> listed = invoicesToday();
    // RET-1 arrived three times, by both endpoints, and must still be a single row.
    for (const char *localId : {"RET-1", "RET-4", "RET-6"})
        EXPECT_EQ(listed[QLatin1String(localId)].size(), 1) << localId;
    // RET-3 was sent only as a check; the other three were refused when sent to be held.
    for (const char *localId : {"RET-2", "RET-3", "RET-5", "RET-7"})
        EXPECT_TRUE(listed[QLatin1String(localId)].isEmpty()) << localId;
}

// A second service asked for the port this one holds says so and ends, and this one keeps every
// connection: no test talks to another test's service.
TEST_F(StandaloneService, ASecondServiceOnItsPortSaysThePortIsTaken)
{
    QProcess second;
    second.setProgram(QStringLiteral(VENDORA_FAKE_SERVICE));
    second.setArguments({QStringLiteral("--port"), QString::number(port), QStringLiteral("--functions-key"), QString::fromStdString(kRunKey),
                         QStringLiteral("--items"), QStringLiteral("0")});
    second.start();
    // The second program has to end by itself within the limit; only then is there an exit code to
    // read.
    ASSERT_TRUE(second.waitForFinished(TestTime::limit(10000))) << second.readAllStandardOutput().toStdString();
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardError()).trimmed(),
              QStringLiteral("fake_service: port %1 on 127.0.0.1 is taken by another program").arg(port));
    // The first service must still answer after the second one's attempt on its port.
    EXPECT_TRUE(acceptsConnections());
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
    // The signal is handled some time after it is sent, so connections are tried until one fails.
    ASSERT_TRUE(TestTime::waitUntil([&] { return !acceptsConnections(); }, 10000, [&] { return output; }));
    // No answer at all is expected here, not an error status, so this attempt to close leaves the
    // shift open.
    EXPECT_FALSE(closeShift(shiftId));

    ::kill(static_cast<pid_t>(process.processId()), SIGUSR2);
    // Waits for the program's own word that it is back, so that the connection below is not tried
    // too early.
    ASSERT_TRUE(saysSoon(QStringLiteral("back online")));
    EXPECT_TRUE(acceptsConnections());
    // The request goes to the port read at the start, so finding the sale shows that both the port
    // and what was held have lasted.
    EXPECT_EQ(invoicesToday()[QStringLiteral("BEFORE-1")].size(), 1);
    // Uses the id given before the spell, so a 200 shows that the service still knows that shift.
    const auto closed = closeShift(shiftId);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->status, 200) << closed->body;
}
