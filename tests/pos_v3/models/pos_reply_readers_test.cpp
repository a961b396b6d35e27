/*
 * Checks that service replies are read strictly into typed models and written back without loss. A
 * reader case takes a route's fixture data, changes one value at a path, wraps the result in an
 * envelope and passes it through POSClient::readEnvelope. It then expects either a TypeException
 * or a model that satisfies the case's check. Further tests cover the envelope's own keys, and the
 * writer tests read a fixture, write it and compare the two with null members left out. The
 * fixtures are loaded once and shared; changes are made on copies.
 */
#include "pos_v3/models/pos_client.h"

#include "call_failures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

// Each reply's reader against the fixture answer with one value changed: a required key missing
// or null, a value of the wrong type, 5.0 where an integer belongs, integers where numbers belong,
// and Arabic texts.

namespace {

// Stands in the document as a string until the text is produced, when the quoted string is swapped
// for a bare number. Fixture texts must not contain it, because the swap covers each occurrence in
// the body.
const QString kDecimalPlaceholder = QStringLiteral("@decimal@");

// One edit to a fixture. A default-made Change goes with an empty path, where the data is used as
// it is and the edit is not applied.
struct Change
{
    // Remove deletes the key itself, whereas Set with a null value keeps the key and writes null.
    // Readers can be tested for both, as with the cash customer.
    enum Kind { Remove, Set } kind = Set;
    QJsonValue value;
    // Written as "<value>.0": QJsonDocument writes whole numbers without a fraction.
    bool asDecimal = false;
};

Change removed() { return {Change::Remove, {}, false}; }
Change set(const QJsonValue &value) { return {Change::Set, value, false}; }
Change nulled() { return set(QJsonValue::Null); }
// Keeps the whole number in value and leaves the fraction to the text step, so decimal(5) arrives
// as 5.0 and not as 5.
Change decimal(int value) { return {Change::Set, value, true}; }

// One row of a reader table. The type parameter is the reply model, so the check receives the
// model already read and can also convert it to its domain form.
template<typename T>
struct ReaderCase
{
    const char *name;
    // Keys and list indexes inside "data", joined by "/".
    QString path;
    Change change;
    // Empty when the whole answer must fail to read.
    std::function<void(const T &)> check;
};

QJsonObject jsonFile(const QString &fileName)
{
    QFile file(fileName);
    // A non-fatal check, since a function that returns a value can't use the ASSERT macros. After
    // a failed open the result is an empty object, which expectReaders then stops on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Names the one route whose data comes from the sample reply file; fixtureData compares against it
// to choose the source.
const QString kDraftRoute = QStringLiteral("POST /api/pos/create-update-validate-draft-invoice");

// The fake service's canned answers; the draft invoice, which it works out per request, from a sample reply.
QJsonObject fixtureData(const QString &route)
{
    // Static, so each file is read and parsed once per test run, on the first call.
    static const QJsonObject routes = jsonFile(QStringLiteral(VENDORA_SOURCE_DIR "/tests/fake_service/pos_routes.json"));
    static const QJsonObject draft = jsonFile(QStringLiteral(VENDORA_TEST_DATA "/draft_invoice_reply.json"));
    // The routes file keeps the reply under the route's "body" key, while the sample file is such
    // a body itself. Routes are looked up as literal text, including a trailing "*". An unknown
    // route ends as an empty object, not as an error.
    const QJsonObject body = route == kDraftRoute ? draft : routes.value(route).toObject().value(QStringLiteral("body")).toObject();
    return body.value(QStringLiteral("data")).toObject();
}

// Walks down one path step per call and rebuilds the containers on the way back, so the caller's
// fixture stays as it was. For "items/0/rate" it enters the object at "items", the list at 0 and
// replaces "rate" in that line. The path must have at least one step, because takeFirst needs one;
// expectReaders handles the empty path itself.
QJsonValue applied(const QJsonValue &node, QStringList path, const Change &change)
{
    const QString step = path.takeFirst();
    const QJsonValue replacement = change.asDecimal ? QJsonValue(kDecimalPlaceholder) : change.value;
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        const int index = step.toInt();
        // The index must exist in the fixture's list. Elements are replaced, not taken out: a
        // removal that ended on an index would put null there, so removals in these tables end on
        // an object key.
        array[index] = path.isEmpty() ? replacement : applied(array.at(index), path, change);
        return array;
    }
    // Setting a key the fixture lacks adds it, which is how a case can supply an optional value. A
    // misspelt path therefore adds a stray key instead of failing here.
    QJsonObject object = node.toObject();
    if (path.isEmpty() && change.kind == Change::Remove)
        object.remove(step);
    else
        object[step] = path.isEmpty() ? replacement : applied(object.value(step), path, change);
    return object;
}


// Runs a table against one route. The record name is passed on to readEnvelope together with T's
// own fromJson.
template<typename T>
void expectReaders(const QString &route, const QString &record, const QList<ReaderCase<T>> &cases)
{
    const QJsonObject data = fixtureData(route);
    // Without this stop, an empty fixture would make the cases that expect an exception pass for
    // the wrong reason.
    ASSERT_FALSE(data.isEmpty()) << route.toStdString();
    for (const ReaderCase<T> &c : cases) {
        // Adds the case name to failures reported from inside the check function as well, which
        // otherwise show only their own line.
        SCOPED_TRACE(c.name);
        const QJsonValue changed = c.path.isEmpty() ? QJsonValue(data) : applied(data, c.path.split(QLatin1Char('/')), c.change);
        // The change is made on the JSON tree but the reader is given text, so number spelling and
        // encoding go through the real parser. With decimal(0) at "numLeft" the text first holds
        // "numLeft":"@decimal@" and after the replacement "numLeft":0.0, the quotes being part of
        // what is replaced.
        QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("data"), changed}}).toJson(QJsonDocument::Compact);
        if (c.change.asDecimal)
            body.replace('"' + kDecimalPlaceholder.toUtf8() + '"', QByteArray::number(c.change.value.toInt()) + ".0");
        const HttpResponse response{200, body, QString::fromUtf8(body)};
        // An empty check means the reply must be refused. It has to be a TypeException: the body
        // is still valid JSON, so a parsing error would be the wrong kind of failure.
        if (!c.check) {
            EXPECT_THROW((void)POSClient::readEnvelope<T>(response, record, T::fromJson), TypeException);
            continue;
        }
        const ApiResponse<T> envelope = POSClient::readEnvelope<T>(response, record, T::fromJson);
        // A fatal check, because the next line dereferences the data. It leaves this helper and so
        // skips the remaining cases of the table.
        ASSERT_TRUE(envelope.data.has_value());
        c.check(*envelope.data);
    }
}

} // namespace

TEST(POSReplyReaders, MasterData)
{
    using M = POSMasterDataOutputModel;
    // Integers are judged by how they are written: 7 reads as an interval, while 5.0 is refused
    // although its value is whole. Fields that hold numbers accept either form, so a credit limit
    // of 500.0 and a tax rate of 14.0 read. A required object may be empty but not null, as the
    // two currency cases show, and the cash customer may be null or absent.
    expectReaders<M>(QStringLiteral("GET /api/pos/masterdata"), QStringLiteral("POSMasterDataOutputModel"), QList<ReaderCase<M>>{
        {"fixture reads whole", {}, {}, [](const M &m) {
             EXPECT_EQ(m.paymentMethods.size(), 2);
             EXPECT_EQ(m.taxes.size(), 2);
             EXPECT_EQ(m.taxes[1].title, QStringLiteral("ضريبة الدمغة"));
             EXPECT_EQ(m.lookups.cities.front().countryId, QStringLiteral("Egypt"));
             EXPECT_EQ(m.cashCustomer->toDomainModel()->id, QStringLiteral("CUST-CASH"));
             // The second batch and the second serial cover optional fields: the converted record
             // must hold no value, not a default date or an empty text.
             EXPECT_EQ(m.batches[1].toDomain().expiryDate, std::nullopt);
             EXPECT_EQ(m.serials[1].toDomainModel().batchNumber, std::nullopt);
             EXPECT_EQ(m.updateItemStockIntervalInMinutes, 5);
         }},
        {"integer interval", QStringLiteral("updateItemStockIntervalInMinutes"), set(7), [](const M &m) { EXPECT_EQ(m.updateItemStockIntervalInMinutes, 7); }},
        {"interval written 5.0", QStringLiteral("updateItemStockIntervalInMinutes"), decimal(5), {}},
        {"interval 5.5", QStringLiteral("updateItemStockIntervalInMinutes"), set(5.5), {}},
        {"credit limit 500.0 is a number", QStringLiteral("offlineCreditLimit"), decimal(500), [](const M &m) { EXPECT_EQ(m.offlineCreditLimit, 500.0); }},
        {"missing warehouse", QStringLiteral("warehouse"), removed(), {}},
        {"null currency", QStringLiteral("currency"), nulled(), {}},
        {"empty currency reads", QStringLiteral("currency"), set(QJsonObject{}), [](const M &m) { EXPECT_EQ(m.currency.id, std::nullopt); }},
        {"flag given a number", QStringLiteral("forceOnlineMode"), set(1), {}},
        {"text where a list belongs", QStringLiteral("taxes"), set(QStringLiteral("VAT")), {}},
        {"cash customer null", QStringLiteral("cashCustomer"), nulled(), [](const M &m) { EXPECT_FALSE(m.cashCustomer); }},
        {"cash customer absent", QStringLiteral("cashCustomer"), removed(), [](const M &m) { EXPECT_FALSE(m.cashCustomer); }},
        {"print format absent", QStringLiteral("printFormat"), removed(), [](const M &m) { EXPECT_FALSE(m.printFormat); }},
        {"tax without title", QStringLiteral("taxes/0/title"), removed(), {}},
        {"payment method id a number", QStringLiteral("paymentMethods/1/id"), set(2), {}},
        {"city without country", QStringLiteral("lookups/cities/0/countryId"), nulled(), {}},
        {"decimal as a tax rate", QStringLiteral("taxes/0/rate"), decimal(14), [](const M &m) { EXPECT_EQ(m.taxes[0].toDomainModel().rate, 14.0); }},
        {"Arabic device name", QStringLiteral("deviceName"), set(QStringLiteral("الخزينة ١")), [](const M &m) { EXPECT_EQ(m.deviceName, QStringLiteral("الخزينة ١")); }},
        {"empty lists", QStringLiteral("serials"), set(QJsonArray{}), [](const M &m) { EXPECT_TRUE(m.serials.isEmpty()); }},
    });
}

TEST(POSReplyReaders, ItemPage)
{
    using M = MasterItemDataOut;
    // The two numeric kinds meet in one reply: numLeft refuses 0.0, while an item's quantity
    // accepts 40.0. Nothing is converted between types, so the number 6221 isn't taken as a
    // barcode, nor the text "true" as a flag. An object that may be absent is still checked in
    // full when present, hence the failure for drug info that lacks a flag.
    expectReaders<M>(QStringLiteral("GET /api/pos/masterdata/items"), QStringLiteral("MasterItemDataOut"), QList<ReaderCase<M>>{
        {"fixture converts", {}, {}, [](const M &m) {
             const POSItem para = m.items[0].toDomainModel();
             EXPECT_TRUE(para.isBatchRequired);
             EXPECT_FALSE(para.isSerialRequired);
             // The extra parentheses are needed because the preprocessor would otherwise split the
             // braced list at its commas into several macro arguments.
             EXPECT_EQ(para.uoms[1], (ItemUnitOfMeasurement{QStringLiteral("PARA-500"), QStringLiteral("Box"), 3}));
             // The converted tax carries the id of the item it belongs to as its last value.
             EXPECT_EQ(para.taxes[0], (ItemTax{QStringLiteral("VAT"), 14, QStringLiteral("PARA-500")}));
             EXPECT_EQ(para.drugInfo->arabicName, QStringLiteral("باراسيتامول"));
             EXPECT_TRUE(para.addons.isEmpty());
             const POSItem water = m.items[2].toDomainModel();
             EXPECT_EQ(water.title, QStringLiteral("مياه معدنية 1 لتر"));
             // Counterpart of the first item: without drug info or an image, the domain item must
             // leave both unset.
             EXPECT_FALSE(water.drugInfo);
             EXPECT_FALSE(water.imageUrl);
             EXPECT_EQ(m.nextPage, QStringLiteral("items-2"));
         }},
        {"numLeft written 0.0", QStringLiteral("numLeft"), decimal(0), {}},
        {"numLeft missing", QStringLiteral("numLeft"), removed(), {}},
        {"nextPage absent", QStringLiteral("nextPage"), removed(), [](const M &m) { EXPECT_FALSE(m.nextPage); }},
        {"number among barcodes", QStringLiteral("items/0/barcodes/0"), set(6221), {}},
        {"text where a flag belongs", QStringLiteral("items/0/hasBatchNumber"), set(QStringLiteral("true")), {}},
        {"quantity written 40.0", QStringLiteral("items/0/quantity"), decimal(40), [](const M &m) { EXPECT_EQ(m.items[0].quantity, 40.0); }},
        {"drug info missing a required flag", QStringLiteral("items/0/drugInfo/shortageItem"), removed(), {}},
        {"null image", QStringLiteral("items/1/imageUrl"), nulled(), [](const M &m) { EXPECT_FALSE(m.items[1].imageUrl); }},
    });
}

TEST(POSReplyReaders, PricePage)
{
    using M = MasterItemPriceOut;
    // In the JSON a price's fields lie directly in the row, whereas the model keeps them in a
    // nested price member; the Arabic price list case reads through that member. A rate sent as
    // the text "12.5" is refused, not parsed.
    expectReaders<M>(QStringLiteral("GET /api/pos/masterdata/item-prices"), QStringLiteral("MasterItemPriceOut"), QList<ReaderCase<M>>{
        {"price without batch and unit", {}, {}, [](const M &m) {
             // The third row has neither batch nor unit and the second row has a batch, so both
             // outcomes of the optional field are covered.
             const ItemPrice price = m.itemPrices[2].toDomainModel();
             EXPECT_FALSE(price.batchNumber);
             EXPECT_FALSE(price.uom);
             EXPECT_EQ(price.priceListRate, 9000.0);
             EXPECT_EQ(m.itemPrices[1].toDomainModel().batchNumber, QStringLiteral("B-2025-01"));
         }},
        {"numLeft 3.0", QStringLiteral("numLeft"), decimal(3), {}},
        {"rate as text", QStringLiteral("itemPrices/0/priceListRate"), set(QStringLiteral("12.5")), {}},
        {"price list null", QStringLiteral("itemPrices/0/priceList"), nulled(), {}},
        {"Arabic price list", QStringLiteral("itemPrices/0/priceList"), set(QStringLiteral("البيع")), [](const M &m) { EXPECT_EQ(m.itemPrices[0].price.priceList, QStringLiteral("البيع")); }},
    });
}

TEST(POSReplyReaders, CustomerPage)
{
    using M = MasterCustomerDataOut;
    // List fields differ in strictness: null phones read as an empty list, while a missing
    // customer group fails the whole page. One bad row is enough to fail the page too, as with the
    // text in place of the second customer.
    expectReaders<M>(QStringLiteral("GET /api/pos/masterdata/customers"), QStringLiteral("MasterCustomerDataOut"), QList<ReaderCase<M>>{
        {"fixture converts", {}, {}, [](const M &m) {
             const POSCustomerPtr ali = m.customers[0].toDomainModel();
             // Guards the access to the second number below. Inside a lambda it ends only this
             // check, and the table goes on with its next case.
             ASSERT_EQ(ali->mobileNumbers->size(), 2);
             // The reply lists plain phone texts; the conversion to the domain model gives each
             // the id of its customer.
             EXPECT_EQ(ali->mobileNumbers->at(1).customerId, QStringLiteral("CUST-1"));
             const CustomerAddress &home = ali->addresses->front();
             EXPECT_EQ(home.area, (POSArea(QStringLiteral("Maadi"), QStringLiteral("Maadi"), QStringLiteral("Cairo"))));
             EXPECT_EQ(home.city.countryId, QStringLiteral("Egypt"));
             EXPECT_DOUBLE_EQ(ali->availableCredit(), 379.5);
             const POSCustomerPtr mona = m.customers[1].toDomainModel();
             EXPECT_EQ(mona->title, QStringLiteral("منى إبراهيم"));
             // The list must be present and empty, which differs from an unset list: the first
             // says there are no addresses, the second says nothing about them.
             EXPECT_TRUE(mona->emails && mona->emails->isEmpty());
         }},
        {"unpaid 12 is 12.0", QStringLiteral("customers/0/totalUnpaid"), set(12), [](const M &m) { EXPECT_EQ(m.customers[0].totalUnpaid, 12.0); }},
        {"unpaid as text", QStringLiteral("customers/0/totalUnpaid"), set(QStringLiteral("12")), {}},
        {"group missing", QStringLiteral("customers/1/customerGroup"), removed(), {}},
        {"phones null", QStringLiteral("customers/0/customerPhones"), nulled(), [](const M &m) { EXPECT_TRUE(m.customers[0].customerPhones.isEmpty()); }},
        {"optional text holds a number", QStringLiteral("customers/0/notes"), set(5), {}},
        {"customer not an object", QStringLiteral("customers/1"), set(QStringLiteral("CUST-2")), {}},
        {"numLeft 0.0", QStringLiteral("numLeft"), decimal(0), {}},
    });
}

TEST(POSReplyReaders, DraftInvoice)
{
    using M = POSDraftInvoiceOutputModel;
    // The unchanged sample covers a line with a batch and no serial. The rate accepts a whole 10
    // and reads it as 10.0, but a grand total sent as text is refused. Required keys fail whether
    // missing, as isOffer, or null, as the invoice id.
    expectReaders<M>(kDraftRoute, QStringLiteral("POSDraftInvoiceOutputModel"), QList<ReaderCase<M>>{
        {"line without serial", {}, {}, [](const M &m) {
             EXPECT_FALSE(m.items[0].serialNumber);
             EXPECT_EQ(m.items[0].batchNumber, QStringLiteral("B-2025-01"));
             EXPECT_EQ(m.taxes[0].amount, 3.5);
         }},
        {"integer rate", QStringLiteral("items/0/rate"), set(10), [](const M &m) { EXPECT_EQ(m.items[0].rate, 10.0); }},
        {"isOffer missing", QStringLiteral("items/0/isOffer"), removed(), {}},
        {"null invoice id", QStringLiteral("invoiceId"), nulled(), {}},
        {"grand total as text", QStringLiteral("grandTotal"), set(QStringLiteral("28.5")), {}},
        {"Arabic discount type", QStringLiteral("additionalDiscountType"), set(QStringLiteral("إجمالي")), [](const M &m) { EXPECT_EQ(m.additionalDiscountType, QStringLiteral("إجمالي")); }},
    });
}

TEST(POSReplyReaders, Stock)
{
    using M = POSStockItemAvailabilityOutputModel;
    // An empty item list is a valid answer and a missing one is not. Quantities are plain numbers,
    // so 40 and 12.0 both read.
    expectReaders<M>(QStringLiteral("POST /api/pos/stock-item-availiabilty"), QStringLiteral("POSStockItemAvailabilityOutputModel"), QList<ReaderCase<M>>{
        {"integer quantity", {}, {}, [](const M &m) {
             EXPECT_EQ(m.items[0].toDomainModel().qty, 40.0);
             EXPECT_EQ(m.items[0].warehouseStock[1].toDomainModel().warehouse, QStringLiteral("فرع المعادي"));
         }},
        {"warehouse missing", QStringLiteral("items/0/warehouseStock/0/warehouse"), removed(), {}},
        {"no items", QStringLiteral("items"), set(QJsonArray{}), [](const M &m) { EXPECT_TRUE(m.items.isEmpty()); }},
        {"items missing", QStringLiteral("items"), removed(), {}},
        {"quantity 12.0", QStringLiteral("items/1/qty"), decimal(12), [](const M &m) { EXPECT_EQ(m.items[1].qty, 12.0); }},
    });
}

TEST(POSReplyReaders, InvoiceDetails)
{
    using M = InvoiceDetailsOutputModel;
    // The last cases supply returnableQuantity, which the fixture omits. The line sold 2, so 1
    // left gives 1, and 5 left is limited to 2. A value of 0.0 must stay 0 and not be mistaken for
    // an absent value, which would make the whole line returnable again.
    expectReaders<M>(QStringLiteral("GET /api/pos/invoice-details/*"), QStringLiteral("InvoiceDetailsOutputModel"), QList<ReaderCase<M>>{
        {"lines and customer", {}, {}, [](const M &m) {
             // Checks the whole line's quantity first, since the next expectation falls back on
             // it.
             EXPECT_EQ(m.items[0].quantity, 2.0);
             // A service that does not say what is left to return leaves the whole line.
             EXPECT_EQ(m.items[0].returnable(), 2.0);
             EXPECT_EQ(m.items[0].discountPerUnit(), 1.25);
             EXPECT_FALSE(m.items[1].batchNumber);
             EXPECT_EQ(m.items[1].title, QStringLiteral("مياه معدنية 1 لتر"));
             const POSCustomerPtr customer = m.customer.toDomainModel();
             EXPECT_EQ(customer->totalUnpaidAmountOffline(), 120.5);
             // The customer in invoice details comes without phones, and the domain object leaves
             // the list unset instead of empty.
             EXPECT_FALSE(customer->mobileNumbers);
         }},
        {"customer without territory", QStringLiteral("customer/territory"), removed(), {}},
        {"line tax flag as text", QStringLiteral("items/0/taxes/0/taxIncluded"), set(QStringLiteral("no")), {}},
        {"customer id absent", QStringLiteral("customer/id"), removed(), [](const M &m) { EXPECT_FALSE(m.customer.id); }},
        {"rate null", QStringLiteral("items/0/rate"), nulled(), {}},
        {"the serial sold", QStringLiteral("items/0/serialNumber"), set(QStringLiteral("SN-0001")),
         [](const M &m) { EXPECT_EQ(m.items[0].serialNumber, QStringLiteral("SN-0001")); }},
        {"one of two left to return", QStringLiteral("items/0/returnableQuantity"), set(1), [](const M &m) { EXPECT_EQ(m.items[0].returnable(), 1.0); }},
        {"returned whole", QStringLiteral("items/0/returnableQuantity"), decimal(0), [](const M &m) { EXPECT_EQ(m.items[0].returnable(), 0.0); }},
        {"more left than sold", QStringLiteral("items/0/returnableQuantity"), set(5), [](const M &m) { EXPECT_EQ(m.items[0].returnable(), 2.0); }},
        {"left to return as text", QStringLiteral("items/0/returnableQuantity"), set(QStringLiteral("1")), {}},
    });
}

TEST(POSReplyReaders, CustomerRepliesAndBalance)
{
    using B = POSCustomerBalanceOutputModel;
    expectReaders<B>(QStringLiteral("GET /api/pos/customers/*"), QStringLiteral("POSCustomerBalanceOutputModel"), QList<ReaderCase<B>>{
        {"owing more than the limit", QStringLiteral("totalUnpaid"), set(1200), [](const B &b) {
             // With a limit of 500 and 1200 unpaid, the available credit is -700: it isn't cut off
             // at zero.
             EXPECT_EQ(b.toDomainModel().availableCredit, 500 - 1200);
         }},
        {"company missing", QStringLiteral("company"), removed(), {}},
        {"limit as text", QStringLiteral("creditLimit"), set(QStringLiteral("500")), {}},
    });
    using A = CustomerAddressOutputModel;
    expectReaders<A>(QStringLiteral("POST /api/pos/add-customer-address"), QStringLiteral("CustomerAddressOutputModel"), QList<ReaderCase<A>>{
        {"address id", {}, {}, [](const A &a) { EXPECT_EQ(a.addressId, QStringLiteral("ADDR-2")); }},
        {"address id missing", QStringLiteral("addressId"), removed(), {}},
    });
}

TEST(POSReplyReaders, ShiftReplies)
{
    using P = POSProfileListOutputModel;
    // Covers the profile list first and the closing reply second. In the closing reply the warning
    // flag is required, so null fails instead of reading as false.
    expectReaders<P>(QStringLiteral("GET /api/pos/profiles"), QStringLiteral("POSProfileListOutputModel"), QList<ReaderCase<P>>{
        {"profile with two methods", {}, {}, [](const P &p) {
             const QList<POSProfile> profiles = p.toDomainModel();
             // These size checks are fatal because the lines after them index into the lists.
             ASSERT_EQ(profiles.size(), 1);
             ASSERT_EQ(profiles[0].shiftAmounts.size(), 2);
             EXPECT_EQ(profiles[0].shiftAmounts[1]->id, QStringLiteral("Card"));
             // Payment methods in the reply become shift amounts, and each starts a shift with
             // nothing in it until an opening amount is entered.
             EXPECT_EQ(profiles[0].shiftAmounts[1]->openingAmount(), 0);
         }},
        {"Arabic title", QStringLiteral("profiles/0/title"), set(QStringLiteral("الخزينة الرئيسية")), [](const P &p) { EXPECT_EQ(p.profiles[0].title, QStringLiteral("الخزينة الرئيسية")); }},
        {"payment methods missing", QStringLiteral("profiles/0/paymentMethods"), removed(), {}},
        {"currency a text", QStringLiteral("profiles/0/currency"), set(QStringLiteral("EGP")), {}},
    });
    using C = POSCloseShiftOutputModel;
    expectReaders<C>(QStringLiteral("POST /api/pos/shifts/*"), QStringLiteral("POSCloseShiftOutputModel"), QList<ReaderCase<C>>{
        {"warning kept", QStringLiteral("withWarning"), set(true), [](const C &c) { EXPECT_TRUE(c.withWarning); }},
        {"no close id", QStringLiteral("closeShiftId"), removed(), {}},
        {"warning null", QStringLiteral("withWarning"), nulled(), {}},
    });
}

TEST(POSReplyReaders, PaymentEntryReplies)
{
    using M = POSPaymentEntryMasterDataOutputModel;
    // A mode of payment needs both its type and its title, and the project list must be present.
    // The second mode is the one that needs a reference, which the conversion must keep.
    expectReaders<M>(QStringLiteral("GET /api/pos/payment-entries/master-data"), QStringLiteral("POSPaymentEntryMasterDataOutputModel"), QList<ReaderCase<M>>{
        {"modes converted", {}, {}, [](const M &m) {
             const POSPaymentEntryMasterData data = m.toDomainModel();
             EXPECT_TRUE(data.modesOfPayment[1].needsReference);
             EXPECT_EQ(data.modesOfPayment[1].title, QStringLiteral("Cheque"));
             EXPECT_EQ(data.costCenters[0].id, QStringLiteral("CC-1"));
         }},
        {"mode without type", QStringLiteral("modesOfPayment/0/type"), removed(), {}},
        {"mode without title", QStringLiteral("modesOfPayment/0/title"), removed(), {}},
        {"projects missing", QStringLiteral("projects"), removed(), {}},
    });
    using S = POSSubmitPaymentEntryOutputModel;
    // The receipt is a whole HTML text with Arabic in it and must come through unchanged; null is
    // refused because the receipt is required.
    expectReaders<S>(QStringLiteral("POST /api/pos/payment-entries"), QStringLiteral("POSSubmitPaymentEntryOutputModel"), QList<ReaderCase<S>>{
        {"Arabic receipt", {}, {}, [](const S &s) { EXPECT_EQ(s.toDomainModel().receipt, QStringLiteral("<html><body>إيصال PE-1</body></html>")); }},
        {"receipt null", QStringLiteral("receipt"), nulled(), {}},
    });
}

TEST(POSReplyReaders, EnvelopeKeysAreCheckedToo)
{
    // Uses status 400 to show that an error reply goes through the same envelope reader, which
    // returns the message without throwing because of the status.
    const auto read = [](const QByteArray &body) {
        return POSClient::readEnvelope<POSOpenShiftOutputModel>(HttpResponse{400, body, QString::fromUtf8(body)},
                                                                QStringLiteral("POSOpenShiftOutputModel"), POSOpenShiftOutputModel::fromJson);
    };
    // Null data and absent data both give an envelope without data, so callers must look at data
    // before using it.
    EXPECT_FALSE(read(R"({"data":null,"errorMessage":"تم رفض الطلب"})").data);
    EXPECT_EQ(read(R"({"errorMessage":"تم رفض الطلب"})").errorMessage, QStringLiteral("تم رفض الطلب"));
    // The key may be left out, as the reads above show, so the exception comes from the number's
    // type and not from a missing key.
    EXPECT_THROW(read(R"({"messageCode":5})"), TypeException);
    EXPECT_THROW(read(R"({"developerMessage":1.0})"), TypeException);
    EXPECT_THROW(read(R"({"errorMessage":["x"]})"), TypeException);
    // Valid JSON of the wrong shape is a TypeException, while a body that isn't JSON, such as an
    // HTML error page, is a FormatException. Callers can tell the two apart.
    EXPECT_THROW(read(R"(["not", "an", "object"])"), TypeException);
    EXPECT_THROW(read("<html>502</html>"), FormatException);
}

namespace {

// The value without its null members: a writer writes absent values as null, a fixture may leave them out.
QJsonValue withoutNulls(const QJsonValue &value)
{
    // Null elements of a list stay, since dropping them would shift the positions of the others.
    // Only members of objects are left out.
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &element : value.toArray())
            array.append(withoutNulls(element));
        return array;
    }
    // Ends the recursion: texts, numbers, flags and a null list element are returned as they are.
    if (!value.isObject())
        return value;
    QJsonObject object;
    const QJsonObject source = value.toObject();
    for (auto it = source.begin(); it != source.end(); ++it) {
        if (!it.value().isNull())
            object.insert(it.key(), withoutNulls(it.value()));
    }
    return object;
}

// Reads the data as T and writes it again. The first toJson yields a writer and the second its
// bytes. Each instance has the same signature whatever T is, which lets the test below keep them
// in one table of function pointers.
template<typename T>
QByteArray rewritten(const QJsonObject &data)
{
    return T::fromJson(JsonReader(JsonReader::parse(QJsonDocument(data).toJson()), QStringLiteral("Reply"))).toJson().toJson();
}

} // namespace

TEST(POSReplyWriters, WriteBackEveryKeyTheyRead)
{
    // Pairs a route with the model that reads it. A new reply model with a writer is covered by
    // adding a row here, provided its route has fixture data.
    const std::pair<const char *, QByteArray (*)(const QJsonObject &)> replies[] = {
        {"GET /api/pos/masterdata", rewritten<POSMasterDataOutputModel>},
        {"POST /api/pos/create-update-validate-draft-invoice", rewritten<POSDraftInvoiceOutputModel>},
        {"POST /api/pos/stock-item-availiabilty", rewritten<POSStockItemAvailabilityOutputModel>},
        {"GET /api/pos/invoice-details/*", rewritten<InvoiceDetailsOutputModel>},
        {"GET /api/pos/customers/*", rewritten<POSCustomerBalanceOutputModel>},
        {"POST /api/pos/add-customer-address", rewritten<CustomerAddressOutputModel>},
        {"POST /api/pos/payment-entries", rewritten<POSSubmitPaymentEntryOutputModel>},
    };
    for (const auto &[route, rewrite] : replies) {
        SCOPED_TRACE(route);
        const QJsonObject data = fixtureData(QLatin1String(route));
        const QByteArray written = rewrite(data);
        // Compares parsed objects, so key order and spacing don't matter. A key that the model
        // reads but forgets to write, or writes under another name, shows up as a difference.
        EXPECT_EQ(withoutNulls(QJsonDocument::fromJson(written).object()), withoutNulls(data)) << written.toStdString();
        // The second pass compares bytes: reading the written text, with its explicit nulls, must
        // lead to exactly the same text again.
        EXPECT_EQ(rewrite(QJsonDocument::fromJson(written).object()), written);
    }

    // For the paged lists, single rows are written back instead of the whole page, because the
    // rows have writers of their own.
    const QJsonObject items = fixtureData(QStringLiteral("GET /api/pos/masterdata/items"));
    const QJsonObject prices = fixtureData(QStringLiteral("GET /api/pos/masterdata/item-prices"));
    const QJsonObject customers = fixtureData(QStringLiteral("GET /api/pos/masterdata/customers"));
    // Pairs the original row with its rewritten bytes. The two items differ in kind: the first has
    // drug info and the third has none. The chosen price has a batch, and the chosen customer has
    // phones and an address.
    const std::pair<QJsonValue, QByteArray> rows[] = {
        {items.value(QStringLiteral("items")).toArray().at(0), rewritten<ItemOut>(items.value(QStringLiteral("items")).toArray().at(0).toObject())},
        {items.value(QStringLiteral("items")).toArray().at(2), rewritten<ItemOut>(items.value(QStringLiteral("items")).toArray().at(2).toObject())},
        {prices.value(QStringLiteral("itemPrices")).toArray().at(1), rewritten<ItemPriceOut>(prices.value(QStringLiteral("itemPrices")).toArray().at(1).toObject())},
        {customers.value(QStringLiteral("customers")).toArray().at(0), rewritten<CustomerOut>(customers.value(QStringLiteral("customers")).toArray().at(0).toObject())},
    };
    for (const auto &[row, written] : rows)
        EXPECT_EQ(withoutNulls(QJsonDocument::fromJson(written).object()), withoutNulls(row)) << written.toStdString();
}
