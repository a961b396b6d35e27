/*
 * Sends draft invoices over HTTP to a fake point-of-sale service running in this process and
 * checks how it prices, taxes, refuses and stores them. The fixture starts a fresh service for
 * each test. A test fills a Sale, send() turns it into the JSON request a till would make, and the
 * Reply it returns gives access to the answer's lines, taxes and totals. Expected amounts are
 * written out as numbers rather than computed by shared code, so a change to the catalogue or to
 * the rounding has to be followed here by hand. Some tests replace or add routes on the running
 * service to show that pricing follows what it serves.
 */
#include "fake_service.h"
#include "generated_catalogue.h"
#include "pos_routes.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The draft invoices of the point-of-sale catalogue (pos_routes.json): VAT 14 % on top and a stamp
// tax of 0.5 % included in the rate; PARA-500 sells by the strip at 12.50 (a box holds three; a strip
// of batch B-2025-01 costs 12) with at most 10 % off, WATER-1L at 7.25 the unit, PHONE-X at 9000.
// Its one invoice sold two strips of PARA-500 of batch B-2025-01 at 11.25 and twelve WATER-1L.

namespace {

// Both values are used on two sides: the key builds the service and the token is registered in
// SetUp, and send() puts the same two in its headers. If one side changes alone, requests are no
// longer sent with what the service was given.
const QString kDeskKey = QStringLiteral("desk-functions-key");
const QString kDeskToken = QStringLiteral("desk-token");

// Builds one invoice line as the client sends it. The discount is an amount per unit, not per
// line: three bottles at 7.25 with 0.25 off are priced at 7 each. An empty batch or serial is sent
// as an explicit JSON null, so the key is present in each request.
QJsonObject deskLine(const QString &id, double quantity, const QString &uom, const QString &batch = {}, double discount = 0,
                 const QString &serial = {})
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("quantity"), quantity},
            {QStringLiteral("lineNumber"), 0},
            // The client's own idea of the price; the service prices the line itself.
            {QStringLiteral("rate"), 1.0},
            {QStringLiteral("totalAppliedDiscountValue"), discount},
            {QStringLiteral("serialNumber"), serial.isEmpty() ? QJsonValue::Null : QJsonValue(serial)},
            {QStringLiteral("batchNumber"), batch.isEmpty() ? QJsonValue::Null : QJsonValue(batch)},
            {QStringLiteral("uom"), uom}};
}

// Two strips of paracetamol and three bottles of water at 0.25 off each.
QJsonArray twoItems()
{
    // The lines come to 2 x 12.50 = 25.00 and 3 x 7.00 = 21.00 before VAT, five units in all. The
    // totals test depends on these exact quantities and on the order, as it reads the water back
    // as item 1.
    return {deskLine(QStringLiteral("PARA-500"), 2, QStringLiteral("Strip"), QStringLiteral("B-2025-02")),
            deskLine(QStringLiteral("WATER-1L"), 3, QStringLiteral("Unit"), {}, 0.25)};
}

// The tests fill this by position, as in {twoItems(), 10, 99} for a percent of 10 and an amount of
// 99. Reordering the fields, or adding one in the middle, would silently change what those cases
// send.
struct Sale
{
    QJsonArray items;
    double discountPercent = 0;
    double discountValue = 0;
    bool isReturn = false;
    // False asks for a draft to be checked and kept, true for an invoice to be issued. Submitting
    // is stricter: it needs the batch or serial of an item that has them, and it is held to the
    // invoice discount cap.
    bool isSubmit = false;
    // Lifts the cap on the invoice discount for a submitted sale.
    bool bypass = false;
    // Null starts a new draft; the id of an earlier answer continues that draft.
    QJsonValue invoiceId = QJsonValue::Null;
    // The invoice a return is taken from. With null, a return is priced from the catalogue; with
    // an id, from what that invoice sold.
    QJsonValue returnedInvoiceId = QJsonValue::Null;
};

class DraftInvoiceDesk : public ::testing::Test
{
protected:
    // Routes and token are in place before the service starts listening. A failed ASSERT here
    // makes GoogleTest skip the test body, so no test runs against a half-built service.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        service.acceptToken(kDeskToken);
        ASSERT_GT(service.start(0), 0);
    }

    // The accessors never fail on a missing member: Qt yields an empty object, and number() and
    // tax() then read 0. An expected 0 therefore says little by itself, which is why the tests
    // assert the status before reading amounts.
    struct Reply
    {
        int status = 0;
        QJsonObject body;
        [[nodiscard]] QJsonObject data() const { return body.value(QStringLiteral("data")).toObject(); }
        [[nodiscard]] QJsonObject item(int i) const { return data().value(QStringLiteral("items")).toArray().at(i).toObject(); }
        [[nodiscard]] double number(const char *key) const { return data().value(QLatin1String(key)).toDouble(); }
        // The order of the taxes matters to the callers: index 0 is the VAT and index 1 the stamp
        // tax.
        [[nodiscard]] double tax(int i) const
        {
            return data().value(QStringLiteral("taxes")).toArray().at(i).toObject().value(QStringLiteral("amount")).toDouble();
        }
    };

    // Posts the sale and waits for the answer. Everything not held in Sale is fixed, so two calls
    // differ just by what the test put in it.
    Reply send(const Sale &sale)
    {
        // A local id goes along only with a submitted sale; a draft sends null. The payments stay
        // empty even for a submitted sale, and the service accepts that.
        const QJsonObject request{{QStringLiteral("localId"), sale.isSubmit ? QJsonValue(QStringLiteral("LOCAL-1")) : QJsonValue::Null},
                                  {QStringLiteral("invoiceId"), sale.invoiceId},
                                  {QStringLiteral("openShiftId"), QStringLiteral("SHIFT-1")},
                                  {QStringLiteral("deviceId"), QStringLiteral("DEVICE-1")},
                                  {QStringLiteral("timestamp"), QStringLiteral("2026-12-14T09:30:15.250Z")},
                                  {QStringLiteral("changeAmount"), 0.0},
                                  {QStringLiteral("currency"), QStringLiteral("EGP")},
                                  {QStringLiteral("customerId"), QStringLiteral("CUST-1")},
                                  {QStringLiteral("bypassGrandTotalDiscountValidations"), sale.bypass},
                                  {QStringLiteral("grandTotalDiscountPercentage"), sale.discountPercent},
                                  {QStringLiteral("grandTotalDiscountValue"), sale.discountValue},
                                  {QStringLiteral("returnedInvoiceId"), sale.returnedInvoiceId},
                                  {QStringLiteral("isReturn"), sale.isReturn},
                                  {QStringLiteral("items"), sale.items},
                                  {QStringLiteral("payments"), QJsonArray()},
                                  {QStringLiteral("isSubmit"), sale.isSubmit}};
        // The port is read from the running service, since SetUp starts it with 0 and not with a
        // port of its own choosing.
        httplib::Client client("127.0.0.1", service.port());
        const httplib::Headers headers{{"x-functions-key", kDeskKey.toStdString()}, {"Authorization", "Bearer " + kDeskToken.toStdString()}};
        const auto result = client.Post("/api/pos/create-update-validate-draft-invoice?apiVersion=2", headers,
                                        QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString(), "application/json");
        // Without any HTTP answer the status stays 0, which matches neither 200 nor 400, so a lost
        // connection shows up as a failed status check.
        if (!result)
            return {};
        return {result->status, QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object()};
    }

    FakeService service{kDeskKey};
};

} // namespace

// Sends each line alone as an unsubmitted draft and compares the answer with the catalogue. The
// rate of 1.0 that deskLine sends must not appear in any answer.
TEST_F(DraftInvoiceDesk, EchoesEachLineAtTheCataloguePriceOfItsUnitAndBatch)
{
    struct Case
    {
        const char *name;
        QJsonObject sent;
        // Price of one unit of the line's own unit of measure before the discount: 12.5 a strip
        // gives 3 x 12.5 = 37.5 a box, and batch B-2025-01 at 12 gives 36.
        double priceListRate;
        // The price list rate less the discount per unit, so a discount of -2 raises 12.5 to 14.5.
        double rate;
        // The discount as a share of the price list rate, to two decimals: 7 / 7.25 is 96.5517 %,
        // expected as 96.55.
        double discountPercentage;
    };
    const Case cases[] = {
        {"stock unit", deskLine(QStringLiteral("PARA-500"), 2, QStringLiteral("Strip"), QStringLiteral("B-2025-02")), 12.5, 12.5, 0},
        {"a box at three strips", deskLine(QStringLiteral("PARA-500"), 1, QStringLiteral("Box"), QStringLiteral("B-2025-02")), 37.5, 37.5, 0},
        {"a strip of the batch with its own price", deskLine(QStringLiteral("PARA-500"), 2, QStringLiteral("Strip"), QStringLiteral("B-2025-01")), 12, 12, 0},
        {"a box of that batch at three of its strips", deskLine(QStringLiteral("PARA-500"), 1, QStringLiteral("Box"), QStringLiteral("B-2025-01")), 36, 36, 0},
        {"a draft may wait for its batch", deskLine(QStringLiteral("PARA-500"), 1, QStringLiteral("Strip")), 12.5, 12.5, 0},
        {"the item's largest discount", deskLine(QStringLiteral("PARA-500"), 1, QStringLiteral("Strip"), {}, 1.25), 12.5, 11.25, 10},
        {"a raised rate is a negative discount", deskLine(QStringLiteral("PARA-500"), 1, QStringLiteral("Strip"), {}, -2), 12.5, 14.5, -16},
        {"any discount on an item without a maximum", deskLine(QStringLiteral("WATER-1L"), 3, QStringLiteral("Unit"), {}, 7), 7.25, 0.25, 96.55},
        {"a serial of the item", deskLine(QStringLiteral("PHONE-X"), 1, QStringLiteral("Unit"), {}, 0, QStringLiteral("SN-0002")), 9000, 9000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send({QJsonArray{c.sent}});
        ASSERT_EQ(reply.status, 200) << QJsonDocument(reply.body).toJson().toStdString();
        const QJsonObject priced = reply.item(0);
        EXPECT_EQ(priced.value("id"), c.sent.value("id"));
        EXPECT_EQ(priced.value("quantity"), c.sent.value("quantity"));
        // The answer uses other names than the request: uom comes back as unitOfMeasurement, and
        // totalAppliedDiscountValue as discountAmount.
        EXPECT_EQ(priced.value("unitOfMeasurement"), c.sent.value("uom"));
        EXPECT_EQ(priced.value("discountAmount"), c.sent.value("totalAppliedDiscountValue"));
        EXPECT_DOUBLE_EQ(priced.value("priceListRate").toDouble(), c.priceListRate);
        EXPECT_DOUBLE_EQ(priced.value("rate").toDouble(), c.rate);
        EXPECT_DOUBLE_EQ(priced.value("discountPercentage").toDouble(), c.discountPercentage);
        for (const char *key : {"batchNumber", "serialNumber"}) {
            const QJsonValue sent = c.sent.value(QLatin1String(key));
            // A null that was sent must be left out of the answer, not echoed.
            // QJsonObject::value() gives Undefined for a missing key, which is not equal to Null,
            // so an echoed null would fail here.
            EXPECT_EQ(priced.value(QLatin1String(key)), sent.isNull() ? QJsonValue(QJsonValue::Undefined) : sent) << key;
        }
    }
}

// Follows the two lines of twoItems() through to the grand total. The stamp is inside the rate, so
// the net is taken out first: 25.00 / 1.005 = 24.88 and 21.00 / 1.005 = 20.90.
TEST_F(DraftInvoiceDesk, WorksOutTaxesTotalsAndTheInvoiceDiscount)
{
    // Net 24.88 + 20.90; each tax of each line in cents, as the till reckons it: VAT 3.48 + 2.93,
    // stamp 0.12 + 0.10. The grand total is rounded once; the discount is what it took off.
    struct Case
    {
        const char *name;
        Sale sale;
        // The row order of the cases below. itemsTotal is net plus both taxes, 45.78 + 6.41 + 0.22
        // = 52.41, before the invoice discount.
        double netTotal, vat, stamp, itemsTotal, discountPercent, discountAmount, grandTotal, quantity;
    };
    // A percent wins over an amount sent with it: 10 % of 52.41 leaves 47.169, rounded to 47.17,
    // and the discount is the difference of 5.24, not the 99 sent. With an amount alone the
    // percent is worked back from it and not rounded. The return names no invoice, so it has the
    // sale's figures with the sign turned.
    const Case cases[] = {
        {"no discount", {twoItems()}, 45.78, 6.41, 0.22, 52.41, 0, 0, 52.41, 5},
        {"a percent, taken on the service's total", {twoItems(), 10, 99}, 45.78, 6.41, 0.22, 52.41, 10, 5.24, 47.17, 5},
        {"an amount alone", {twoItems(), 0, 2}, 45.78, 6.41, 0.22, 52.41, 2 / 52.41 * 100, 2, 50.41, 5},
        {"a return in negative amounts", {twoItems(), 10, 5.24, true}, -45.78, -6.41, -0.22, -52.41, -10, -5.24, -47.17, -5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(c.sale);
        ASSERT_EQ(reply.status, 200) << QJsonDocument(reply.body).toJson().toStdString();
        EXPECT_DOUBLE_EQ(reply.number("netTotal"), c.netTotal);
        EXPECT_DOUBLE_EQ(reply.tax(0), c.vat);
        EXPECT_DOUBLE_EQ(reply.tax(1), c.stamp);
        EXPECT_DOUBLE_EQ(reply.number("itemsTotal"), c.itemsTotal);
        EXPECT_DOUBLE_EQ(reply.number("additionalDiscountPercent"), c.discountPercent);
        EXPECT_DOUBLE_EQ(reply.number("discountAmount"), c.discountAmount);
        EXPECT_DOUBLE_EQ(reply.number("grandTotal"), c.grandTotal);
        EXPECT_DOUBLE_EQ(reply.number("totalQuantity"), c.quantity);
        // This sum is made here from doubles, so it is compared within a tolerance rather than
        // exactly.
        EXPECT_NEAR(reply.number("netTotal") + reply.tax(0) + reply.tax(1), reply.number("itemsTotal"), 1e-9) << "its parts add up";
        EXPECT_DOUBLE_EQ(reply.item(1).value("rate").toDouble(), c.sale.isReturn ? -7 : 7);
        // The limits for the till come with every answer and stay positive on a return too.
        EXPECT_EQ(reply.number("maxGrandTotalDiscountPercent"), 15);
        EXPECT_EQ(reply.number("maxGrandTotalDiscountAmount"), 500);
    }
}

// Each row breaks one rule, and the message must name the culprit so that a cashier can find the
// line.
TEST_F(DraftInvoiceDesk, RefusesWhatItCannotSellAndNamesIt)
{
    const QJsonObject good = deskLine(QStringLiteral("WATER-1L"), 1, QStringLiteral("Unit"));
    struct Case
    {
        const char *name;
        Sale sale;
        QString named; // in the error message
    };
    // A discount of 1.3 on 12.50 is 10.4 %, just over the 10 % allowed, while the pricing test
    // shows 1.25 passing. The rows without batch or serial are submitted, as a draft may still
    // lack them. In the first row a good line stands before the unknown one, so one bad line
    // refuses the whole sale.
    const Case cases[] = {
        {"an unknown item", {{good, deskLine(QStringLiteral("NOPE-1"), 1, QStringLiteral("Unit"))}}, QStringLiteral("NOPE-1")},
        {"a unit the item is not sold by", {{deskLine(QStringLiteral("PARA-500"), 1, QStringLiteral("Carton"))}}, QStringLiteral("Carton")},
        {"a batch of no such item", {{deskLine(QStringLiteral("WATER-1L"), 1, QStringLiteral("Unit"), QStringLiteral("B-2025-01"))}}, QStringLiteral("B-2025-01")},
        {"a serial of no such item", {{deskLine(QStringLiteral("PHONE-X"), 1, QStringLiteral("Unit"), {}, 0, QStringLiteral("SN-9"))}}, QStringLiteral("SN-9")},
        {"no quantity", {{deskLine(QStringLiteral("WATER-1L"), 0, QStringLiteral("Unit"))}}, QStringLiteral("WATER-1L")},
        {"a discount above the item's maximum", {{deskLine(QStringLiteral("PARA-500"), 1, QStringLiteral("Strip"), {}, 1.3)}}, QStringLiteral("PARA-500")},
        {"an invoice without its batch", {{deskLine(QStringLiteral("PARA-500"), 1, QStringLiteral("Strip"))}, 0, 0, false, true}, QStringLiteral("PARA-500")},
        {"an invoice without its serial", {{deskLine(QStringLiteral("PHONE-X"), 1, QStringLiteral("Unit"))}, 0, 0, false, true}, QStringLiteral("PHONE-X")},
        // The cap is 15 % of the 8.26 that one bottle costs with its taxes.
        {"an invoice discount above the cap", {{good}, 20, 0, false, true}, QStringLiteral("1.24")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(c.sale);
        EXPECT_EQ(reply.status, 400);
        // Requires an explicit null: isNull() is false for a member that is missing altogether.
        EXPECT_TRUE(reply.body.value("data").isNull());
        const QString message = reply.body.value("errorMessage").toString();
        EXPECT_TRUE(message.contains(c.named)) << message.toStdString();
        // The same text has to stand in both places, the general message and the first validation
        // error.
        EXPECT_EQ(reply.body.value("validationErrors").toArray().at(0).toObject().value("message").toString(), message);
    }

    // The same 20 % that was refused above, this time submitted with the bypass set.
    Sale approved{{good}, 20, 0, false, true, true};
    EXPECT_EQ(send(approved).status, 200) << "a supervisor let the discount pass";
    // Clears both flags, so what passes next is a plain draft over the cap with no one's approval.
    approved.isSubmit = approved.bypass = false;
    EXPECT_EQ(send(approved).status, 200) << "only the invoice is held to the cap";
}

// Covers two kinds of state in the service: the drafts it has handed out, and the item list its
// pricing reads.
TEST_F(DraftInvoiceDesk, KeepsTheDraftOfASaleAndSellsWhatTheServiceServes)
{
    const Reply first = send({twoItems()});
    const QJsonValue draft = first.data().value("invoiceId");
    ASSERT_TRUE(draft.isString());
    // Sending the id back must return that same id, not open a second draft.
    EXPECT_EQ(send({twoItems(), 0, 0, false, false, false, draft}).data().value("invoiceId"), draft);
    EXPECT_NE(send({twoItems()}).data().value("invoiceId"), draft) << "another sale gets a draft of its own";

    // A test that serves other items has a service that sells them.
    const QJsonObject zinc{{"id", "ZINC"}, {"priceListRate", 15}, {"uom", "Box"}, {"maxAllowedDiscountPercent", 0}};
    // Replaces the item list while the service runs. The next sale must be priced from the new
    // list, so pricing may not hold on to the catalogue it was installed with.
    service.onJson("GET", "/api/pos/masterdata/items", QJsonObject{{"data", QJsonObject{{"items", QJsonArray{zinc}}, {"numLeft", 0}}}});
    const Reply zincSold = send({{deskLine(QStringLiteral("ZINC"), 2, QStringLiteral("Box"))}});
    ASSERT_EQ(zincSold.status, 200);
    EXPECT_DOUBLE_EQ(zincSold.item(0).value("priceListRate").toDouble(), 15);
    EXPECT_EQ(send({twoItems()}).status, 400) << "the items it no longer serves are unknown";
}

// Items and prices are served in pages, and a desk that read just the first page would refuse or
// misprice the later items.
TEST_F(DraftInvoiceDesk, SellsFromEveryPageOfAGeneratedCatalogueBesideTheDemoItems)
{
    // 2,503 items and 3,754 prices: three pages of items, four of prices.
    GeneratedCatalogue::install(service, 2500);
    struct Case
    {
        QJsonObject sent;
        double priceListRate;
    };
    // The rows take a demo item, the first generated item and one near the end. The last row sells
    // two strips and still expects 8.5, as the price list rate is per unit and not per line.
    const Case cases[] = {
        {deskLine(QStringLiteral("PARA-500"), 1, QStringLiteral("Strip"), QStringLiteral("B-2025-02")), 12.5},
        {deskLine(QStringLiteral("GEN-000000"), 1, QStringLiteral("Box")), 5},
        {deskLine(QStringLiteral("GEN-002498"), 1, QStringLiteral("Box")), 103},
        {deskLine(QStringLiteral("GEN-002498"), 2, QStringLiteral("Strip")), 8.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sent.value("id").toString().toStdString() + " " + c.sent.value("uom").toString().toStdString());
        const Reply reply = send({QJsonArray{c.sent}});
        ASSERT_EQ(reply.status, 200) << QJsonDocument(reply.body).toJson().toStdString();
        EXPECT_DOUBLE_EQ(reply.item(0).value("priceListRate").toDouble(), c.priceListRate);
    }
    // Generated ids count from zero, so 2500 items end at GEN-002499.
    EXPECT_EQ(send({{deskLine(QStringLiteral("GEN-002500"), 1, QStringLiteral("Box"))}}).status, 400) << "one past the last is unknown";
}

// INV-0001 sets the terms of the return: what may come back, at which rate and with which taxes.
TEST_F(DraftInvoiceDesk, TakesBackOnlyWhatTheReturnedInvoiceSoldAtItsRates)
{
    // An unsubmitted return of one line against INV-0001, without an invoice discount.
    const auto returning = [](const QJsonObject &line) { return Sale{{line}, 0, 0, true, false, false, QJsonValue::Null, "INV-0001"}; };
    // The client claims 5 off each strip, which must have no effect. The expected -12.5 is also
    // not the catalogue's 12 for this batch: the figures are the invoice's own, 12.5 less 1.25
    // giving 11.25.
    const Reply taken = send(returning(deskLine(QStringLiteral("PARA-500"), 2, QStringLiteral("Strip"), QStringLiteral("B-2025-01"), 5)));
    ASSERT_EQ(taken.status, 200) << QJsonDocument(taken.body).toJson().toStdString();
    EXPECT_DOUBLE_EQ(taken.item(0).value("priceListRate").toDouble(), -12.5);
    EXPECT_DOUBLE_EQ(taken.item(0).value("rate").toDouble(), -11.25) << "the sold rate, not the discount sent";
    EXPECT_DOUBLE_EQ(taken.item(0).value("discountAmount").toDouble(), -1.25);
    EXPECT_DOUBLE_EQ(taken.item(0).value("quantity").toDouble(), -2);

    // Taxed as the invoice charged them: VAT on the paracetamol, nothing on the water, no stamp on either.
    const Reply both = send(Sale{{deskLine(QStringLiteral("PARA-500"), 2, QStringLiteral("Strip"), QStringLiteral("B-2025-01")),
                                  deskLine(QStringLiteral("WATER-1L"), 3, QStringLiteral("Unit"))},
                                 0, 0, true, false, false, QJsonValue::Null, "INV-0001"});
    ASSERT_EQ(both.status, 200) << QJsonDocument(both.body).toJson().toStdString();
    // 2 x 11.25 + 3 x 7.25 = 44.25. VAT falls on the 22.50 of paracetamol alone, 3.15, which makes
    // 47.40 in all.
    EXPECT_DOUBLE_EQ(both.number("netTotal"), -44.25);
    EXPECT_DOUBLE_EQ(both.tax(0), -3.15);
    EXPECT_DOUBLE_EQ(both.tax(1), 0);
    EXPECT_DOUBLE_EQ(both.number("grandTotal"), -47.4);

    // The invoice sold two strips of batch B-2025-01, so a third strip, one strip of another batch
    // and a phone each go beyond it, though the catalogue sells all three.
    const std::pair<const char *, QJsonObject> refused[] = {
        {"more than was sold", deskLine(QStringLiteral("PARA-500"), 3, QStringLiteral("Strip"), QStringLiteral("B-2025-01"))},
        {"another batch", deskLine(QStringLiteral("PARA-500"), 1, QStringLiteral("Strip"), QStringLiteral("B-2025-02"))},
        {"an item the invoice did not sell", deskLine(QStringLiteral("PHONE-X"), 1, QStringLiteral("Unit"), {}, 0, QStringLiteral("SN-0001"))},
    };
    for (const auto &[name, sent] : refused) {
        SCOPED_TRACE(name);
        const Reply reply = send(returning(sent));
        EXPECT_EQ(reply.status, 400);
        // The message names the invoice, where a refused sale names the item.
        EXPECT_TRUE(reply.body.value("errorMessage").toString().contains("INV-0001"));
    }
}

// The invoice took 20 % off; two strips of it at 11.25 with VAT come back at 25.65 and give back the
// invoice's 5.13 on them, whatever discount the client sent: whether the discount sent may pass is
// the check of the returns the service holds against the invoice.
TEST_F(DraftInvoiceDesk, PricesAReturnAtTheDiscountItsInvoiceTookOffTheLinesReturned)
{
    // Asks the service in process for the answer it would give, without HTTP or headers. The
    // result is dereferenced at once, so the details of INV-0001 must be served by then.
    FakeService::Request details;
    details.method = QStringLiteral("GET");
    details.path = details.target = QStringLiteral("/api/pos/invoice-details/INV-0001");
    QJsonObject invoice = QJsonDocument::fromJson(service.answer(details)->body).object();
    QJsonObject data = invoice.value(QStringLiteral("data")).toObject();
    // The copy gets its own id and path, leaving INV-0001 as it was.
    data.insert(QStringLiteral("invoiceId"), QStringLiteral("INV-0020"));
    data.insert(QStringLiteral("additionalDiscountPercent"), 20);
    invoice.insert(QStringLiteral("data"), data);
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/invoice-details/INV-0020"), invoice);

    // The right amount, one too high and none at all must end the same: 22.50 + 3.15 = 25.65, 20 %
    // of it is 5.13, and 20.52 is given back. Checking and submitting must agree as well.
    for (const double sent : {5.13, 7.72, 0.0}) {
        for (const bool isSubmit : {false, true}) {
            SCOPED_TRACE(std::to_string(sent) + (isSubmit ? " submitted" : " checked"));
            const Reply reply = send(Sale{{deskLine(QStringLiteral("PARA-500"), 2, QStringLiteral("Strip"), QStringLiteral("B-2025-01"))},
                                          20, sent, true, isSubmit, false, QJsonValue::Null, "INV-0020"});
            ASSERT_EQ(reply.status, 200) << QJsonDocument(reply.body).toJson().toStdString();
            EXPECT_DOUBLE_EQ(reply.number("discountAmount"), -5.13);
            EXPECT_DOUBLE_EQ(reply.number("grandTotal"), -20.52);
        }
    }
    // An invoice the service does not know is refused with this exact text.
    EXPECT_EQ(send(Sale{{deskLine(QStringLiteral("WATER-1L"), 1, QStringLiteral("Unit"))}, 0, 0, true, false, false, QJsonValue::Null, "INV-0404"})
                  .body.value("errorMessage")
                  .toString(),
              QStringLiteral("Invoice INV-0404 was not found"));
}
