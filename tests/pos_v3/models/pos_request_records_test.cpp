/*
 * Tests the records that are sent to the service or kept from a sale: the JSON keys they write,
 * the values they derive and the input they refuse. Most tests fill a domain object, convert it
 * with fromDomainModel and inspect the written JSON through a shared helper. Conversions that lack
 * a required id or phone must throw before anything is written. The remaining tests cover unit
 * conversion, customer lists and the total allocated to unpaid invoices.
 */
#include "pos_v3/models/customer_request_models.h"
#include "pos_v3/models/master_customer_data_out.h"
#include "pos_v3/models/pos_customer_creation_model.h"
#include "pos_v3/models/pos_payment_mode.h"
#include "pos_v3/models/pos_sync_transaction_input_model.h"
#include "pos_v3/models/pos_unpaid_invoice.h"
#include "pos_v3/models/validate_transaction_input_model.h"
#include "support/local_zone.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Parses the written text back so that tests can ask by key. A key written as null counts in
// size() and answers isNull(), while a missing key is undefined and doesn't, so the isNull checks
// below also prove that the key is there.
QJsonObject written(const JsonWriter &writer)
{
    return QJsonDocument::fromJson(writer.toJson()).object();
}

POSTransactionItem recordLine(int lineNumber, std::optional<QString> serial = std::nullopt)
{
    POSTransactionItem item;
    item.id = QStringLiteral("PHONE-X");
    item.title = QStringLiteral("Phone X");
    item.priceListRate = 8500;
    item.quantity = 1;
    item.lineNumber = lineNumber;
    item.serialNumber = std::move(serial);
    return item;
}

// The type is in capitals to show that the return flag ignores case. The line numbers 0, 3, 0 mix
// unset and set numbers, and the timestamp is local time with milliseconds.
POSTransaction recordedSale()
{
    POSTransaction transaction;
    transaction.posTransactionId = QStringLiteral("OFF-9");
    transaction.transactionType = QStringLiteral("RETURNS");
    transaction.timestamp = QDateTime(QDate(2026, 12, 14), QTime(14, 5, 9, 250));
    transaction.currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("Pound"));
    transaction.customer = LocalizedObject(QStringLiteral("CUST-1"), QStringLiteral("Ali"));
    transaction.items = {recordLine(0, QStringLiteral("SN-0001")), recordLine(3), recordLine(0)};
    return transaction;
}

} // namespace

TEST(POSTransactionItemRecord, LineInAnotherUnitIsKeptInTheDefaultUnit)
{
    POSTransactionItem box = recordLine(0);
    box.quantity = 2;
    box.priceListRate = 36;
    box.discountValue = 3;
    // With 3 units to the box, 2 boxes at 36 less 3 become 6 units at 12 less 1. Quantity is
    // multiplied, price and discount divided, so the line total stays 2 * 33 = 6 * 11 = 66.
    const POSTransactionItem strips = box.inDefaultUnit(3);
    EXPECT_DOUBLE_EQ(strips.quantity, 6);
    EXPECT_DOUBLE_EQ(strips.priceListRate, 12);
    EXPECT_DOUBLE_EQ(strips.discountValue, 1);
    EXPECT_DOUBLE_EQ(strips.quantity * (strips.priceListRate - strips.discountValue), box.quantity * (box.priceListRate - box.discountValue));
    EXPECT_EQ(box.inDefaultUnit(1).quantity, 2);
    // A factor of 0 would mean dividing the price by zero, so it is refused.
    EXPECT_THROW((void)box.inDefaultUnit(0), std::invalid_argument);
}

TEST(POSSyncTransactionRecord, KeysLineNumbersAndTime)
{
    // In this notation the sign is reversed: "UTC-3" lies three hours ahead of UTC, so
    // 14:05:09.250 is sent as 11:05:09.250Z. It is declared before the sale so that the local
    // timestamp is built in that zone.
    const LocalZone local("UTC-3");
    POSTransaction transaction = recordedSale();
    QJsonObject json = written(POSSyncTransactionInputModel::fromDomainModel(transaction).toJson());
    EXPECT_EQ(json.size(), 13);
    EXPECT_TRUE(json.value(QStringLiteral("isReturn")).toBool());
    EXPECT_EQ(json.value(QStringLiteral("timestamp")).toString(), QStringLiteral("2026-12-14T11:05:09.250Z"));
    const QJsonArray items = json.value(QStringLiteral("items")).toArray();
    // Numbers are sent counting from one. A set number goes up by one, so 3 becomes 4; a line with
    // 0 takes its position in the list, which gives 1 for the first line and 3 for the third.
    EXPECT_EQ(items[0].toObject().value(QStringLiteral("lineNumber")).toInt(), 1);
    EXPECT_EQ(items[1].toObject().value(QStringLiteral("lineNumber")).toInt(), 4);
    EXPECT_EQ(items[2].toObject().value(QStringLiteral("lineNumber")).toInt(), 3);
    EXPECT_EQ(items[0].toObject().value(QStringLiteral("rate")).toDouble(), 8500);
    EXPECT_EQ(items[0].toObject().value(QStringLiteral("serialNumber")).toString(), QStringLiteral("SN-0001"));

    transaction.returnedInvoiceId = QStringLiteral("INV-1");
    transaction.notes = QStringLiteral("");
    // False still counts as a value that was set, so its key is written. The four optional fields
    // set here raise the count from 13 to 17.
    transaction.needsReview = false;
    transaction.bypassGrandTotalDiscountValidations = true;
    json = written(POSSyncTransactionInputModel::fromDomainModel(transaction).toJson());
    EXPECT_EQ(json.size(), 17);

    transaction.customer.id.reset();
    EXPECT_THROW((void)POSSyncTransactionInputModel::fromDomainModel(transaction), std::invalid_argument);
}

TEST(ValidateTransactionRecord, ReturnedInvoiceGoesOnlyWithAReturn)
{
    ValidateTransactionInputModel input;
    input.returnedInvoiceId = QStringLiteral("INV-1");
    // The key stays in the body with null while the input isn't a return, even though the id is
    // filled in; setting isReturn alone lets it through.
    EXPECT_TRUE(written(input.toJson()).value(QStringLiteral("returnedInvoiceId")).isNull());
    input.isReturn = true;
    EXPECT_EQ(written(input.toJson()).value(QStringLiteral("returnedInvoiceId")).toString(), QStringLiteral("INV-1"));
    EXPECT_EQ(written(input.toJson()).size(), 16);
}

TEST(CustomerRequestRecords, CreationBodyFromACustomer)
{
    POSCustomer customer(QStringLiteral("CUST-1"), QStringLiteral("Ali"), 0, 0);
    customer.customerGroup = LocalizedObject(QStringLiteral("Retail"), QStringLiteral("Retail"));
    customer.customerType = LocalizedObject(QStringLiteral("Individual"), QStringLiteral("Individual"));
    customer.territory = LocalizedObject(QStringLiteral("Cairo"), QStringLiteral("Cairo"));
    customer.phone = QStringLiteral("+201000000001");
    // The exact comparison below would fail if the notes got into the creation body.
    customer.notes = QStringLiteral("never sent");
    customer.mobileNumbers = QList<POSCustomerPhone>{{QStringLiteral("CUST-1"), QStringLiteral("+2010")}, {QStringLiteral("CUST-1"), QStringLiteral("+2011")}};
    customer.emails = QList<POSCustomerEmail>{{QStringLiteral("CUST-1"), QStringLiteral("ali@example.com")}};
    const POSCustomerCreationModel model = POSCustomerCreationModel::fromDomainModel(customer);
    // Compares the bytes, so it fixes key order and the mixed spelling of the keys too. Phones and
    // emails are reduced to plain texts without their customer id, and the unset single email is
    // written as null.
    EXPECT_EQ(model.toJson().toJson(),
              QByteArray(R"({"CustomerName":"Ali","CustomerGroup":"Retail","CustomerType":"Individual","Territory":"Cairo",)"
                         R"("MobileNo":"+201000000001","Email":null,"NationalId":null,"phones":["+2010","+2011"],"emails":["ali@example.com"]})"));

    // Yields a separate model that holds the id from the reply but not the phones of the model it
    // was called on. A reply without an id gives an unset id instead of an exception.
    const POSCustomerCreationModel created = model.getID(JsonReader(QJsonObject{{QStringLiteral("id"), QStringLiteral("CUST-9")}}, QStringLiteral("Data")));
    EXPECT_EQ(created.id, QStringLiteral("CUST-9"));
    EXPECT_TRUE(created.phones.isEmpty());
    EXPECT_EQ(model.getID(JsonReader(QJsonObject{}, QStringLiteral("Data"))).id, std::nullopt);

    customer.phone.reset();
    EXPECT_THROW((void)POSCustomerCreationModel::fromDomainModel(customer), std::invalid_argument);
}

TEST(CustomerRequestRecords, AddressBodiesSendIdsAndNullArea)
{
    CustomerAddress address;
    address.addressId = QStringLiteral("ADDR-1");
    address.customerId = QStringLiteral("CUST-1");
    address.country = Country(QStringLiteral("Egypt"), QStringLiteral("مصر"), QStringLiteral("EG"));
    address.city = POSCity(QStringLiteral("Cairo"), QStringLiteral("القاهرة"), QStringLiteral("Egypt"));
    address.addressLine2 = QStringLiteral("Floor 2");
    const QJsonObject update = written(UpdateCustomerAddressIn::fromDomainModel(address).toJson());
    EXPECT_EQ(update.value(QStringLiteral("addressId")).toString(), QStringLiteral("ADDR-1"));
    const QJsonObject nested = update.value(QStringLiteral("address")).toObject();
    // Country goes out as its id, not as its Arabic title. The address id belongs beside the
    // nested address and not inside it, and an unset area is sent as null.
    EXPECT_EQ(nested.value(QStringLiteral("country")).toString(), QStringLiteral("Egypt"));
    EXPECT_TRUE(nested.value(QStringLiteral("area")).isNull());
    EXPECT_FALSE(nested.contains(QStringLiteral("addressId")));
    address.addressId.reset();
    EXPECT_THROW((void)UpdateCustomerAddressIn::fromDomainModel(address), std::invalid_argument);
}

TEST(CustomerRequestRecords, CustomerWithoutIdCannotOwnLists)
{
    CustomerOut customer;
    customer.title = QStringLiteral("New");
    // A customer without an id converts as long as it has no phones. Once there is one, the
    // conversion throws, because each phone record needs its owner's id.
    EXPECT_EQ(customer.toDomainModel()->id, std::nullopt);
    customer.customerPhones = {QStringLiteral("+2010")};
    EXPECT_THROW((void)customer.toDomainModel(), std::invalid_argument);
}

TEST(PaymentEntryRecords, AllocationTotalAndModeTexts)
{
    const auto invoices = [](QList<double> amounts) {
        QList<std::shared_ptr<POSUnpaidInvoice>> list;
        for (double amount : amounts) {
            list.append(std::make_shared<POSUnpaidInvoice>(QDateTime(), QStringLiteral("INV"), QString(), 100, QStringLiteral("INV")));
            list.back()->setAllocatedAmount(amount);
        }
        return list;
    };
    EXPECT_EQ(totalAllocatedAmount(invoices({10, -4})), 6);
    // The total is the absolute value of the sum, not a sum of absolute values: -10 + 4 = -6 gives
    // 6, where adding sizes would give 14.
    EXPECT_EQ(totalAllocatedAmount(invoices({-10, 4})), 6);
    EXPECT_EQ(totalAllocatedAmount(invoices({})), 0);
    EXPECT_EQ(paymentModeString(POSPaymentMode::Pay), QStringLiteral("Pay"));
    // The mode has two spellings, a capitalised text and a lower-case key, and they aren't
    // interchangeable where case matters.
    EXPECT_EQ(paymentModeKey(POSPaymentMode::Pay), QStringLiteral("pay"));
    EXPECT_EQ(paymentModeKey(POSPaymentMode::Receive), QStringLiteral("receive"));
}
