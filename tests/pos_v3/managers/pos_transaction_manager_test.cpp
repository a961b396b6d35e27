/*
 * Checks how a cart and the data of a sale become the draft invoice request, and how that request
 * is sent. The helpers build one sample cart and one sample sale, which the tests alter where they
 * need to. buildDraftRequest is a pure step that needs no service and leaves the device and the
 * time to its caller; validateTransaction adds both, posts the request and reads the answer. The
 * first test compares the whole request with a stored one, the others look at single fields and at
 * the request the fake service received.
 */
#include "pos_v3/managers/pos_transaction_manager.h"

#include "controls/device_helper.h"
#include "support/pos_service_test.h"
#include "support/pos_session_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

using namespace POSSessionFixture;

namespace {

const LocalizedObject kCurrency(QStringLiteral("EGP"), QStringLiteral("Egyptian Pound"));

// The line takes its price and its default unit from the item, so both are set before fromItem;
// the quantity is entered on the finished line.
CartLinePtr cartLine(const QString &code, double priceRate, double quantity, const QList<CartLineTax> &taxes, int lineNumber)
{
    POSItem item(code, code + QStringLiteral(" title"));
    item.priceListRate = priceRate;
    item.defaultUOM = QStringLiteral("Box");
    CartLinePtr line = CartLine::fromItem(taxes, kCurrency, item, lineNumber);
    line->setEnteredQuantity(quantity);
    return line;
}

// Two lines, one with a per-unit discount and a batch, one with a serial; a 5 percent cart discount.
std::unique_ptr<POSCart> sampleCart()
{
    const CartLinePtr para = cartLine(QStringLiteral("PARA-500"), 12.5, 3, {{QStringLiteral("VAT"), 14, false}}, 0);
    para->setEnteredDiscountValue(1.25);
    para->batchNumber = QStringLiteral("B-1");
    const CartLinePtr phone = cartLine(QStringLiteral("PHONE-1"), 1000, 1, {{QStringLiteral("VAT"), 14, false}}, 1);
    phone->serialNumber = QStringLiteral("SN-1");
    // Differs from the default unit "Box", so the request shows whether the selected unit or the
    // default one is sent.
    phone->setSelectedUOM(QStringLiteral("Unit"));
    // The rate the cashier charges is not what the draft sends: that is the unit's price.
    phone->setEnteredRate(990);
    return std::make_unique<POSCart>(QList<CartLinePtr>{para, phone}, 5);
}

// A sale that already has a draft on the server. 500 is paid in cash, while the card line is
// listed without an amount.
POSTransactionManager::DraftSale sampleSale()
{
    POSTransactionManager::DraftSale sale;
    sale.currencyId = QStringLiteral("EGP");
    sale.customerId = QStringLiteral("CUST-1");
    sale.serverInvoiceId = QStringLiteral("DRAFT-7");
    sale.isSubmit = true;
    sale.openShiftId = QStringLiteral("SHIFT-1");
    LocalizedObject cash(QStringLiteral("Cash"), QStringLiteral("Cash"));
    cash.amount = 500;
    sale.paymentLines = {cash, LocalizedObject(QStringLiteral("Card"), QStringLiteral("Card"))};
    return sale;
}

class POSTransactionManagerTest : public POSServiceTest
{
protected:
    Till till;
    // Declared after the till because it is initialised with the till's session; members are
    // created in the order of their declaration.
    POSTransactionManager manager{model, till.session};
};

} // namespace

TEST_F(POSTransactionManagerTest, BuildsTheDraftRequestOfTheCartWithMoneyInCents)
{
    const auto cart = sampleCart();
    POSTransactionManager::DraftOptions options;
    options.bypassGrandTotalDiscountValidations = true;
    // The sale is not a return, so this id must not turn up in the request although it is set.
    options.invoiceId = QStringLiteral("INV-RETURNED");
    options.localId = QStringLiteral("OFF-1");
    ValidateTransactionInputModel request = POSTransactionManager::buildDraftRequest(sampleSale(), *cart, options);
    // Fixed values take the place of the two fields that would differ on every run; without them
    // the comparison with the stored text could not hold.
    request.deviceId = QStringLiteral("device-1");
    request.timestamp = QStringLiteral("2026-12-14T09:30:15.250Z");

    QFile golden(QStringLiteral(VENDORA_TEST_DATA "/golden/draftInvoiceRequest.json"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Trimming lets the stored text end with a newline. The comparison is of bytes, so the order
    // of the fields and the way numbers are written count as well.
    EXPECT_EQ(request.toJson().toJson(), golden.readAll().trimmed()) << request.toJson().toJson().toStdString();
}

TEST_F(POSTransactionManagerTest, SendsNoPaymentAsZeroAndTheReturnedInvoiceOnlyWithAReturn)
{
    const auto cart = sampleCart();
    POSTransactionManager::DraftSale sale = sampleSale();
    // Paying nothing must still send both payment lines, with the amount as zero and not left out.
    sale.paymentLines[0].amount = 0;
    sale.serverInvoiceId.reset();
    POSTransactionManager::DraftOptions options;
    options.invoiceId = QStringLiteral("INV-RETURNED");

    const auto draft = POSTransactionManager::buildDraftRequest(sale, *cart, options);
    // With nothing paid the change is negative and equals the whole amount owed, rounded to two
    // decimals.
    EXPECT_EQ(draft.changeAmount, -1112.78);
    EXPECT_EQ(draft.payments[0].paidAmount, 0);
    EXPECT_EQ(draft.payments.size(), 2);
    // The draft's own id comes from serverInvoiceId, which was reset. The id in the options does
    // not stand in for it.
    EXPECT_FALSE(draft.invoiceId);
    EXPECT_FALSE(draft.returnedInvoiceId);
    EXPECT_FALSE(draft.localId);

    // The same options now yield the returned invoice, so it is the sale's isReturn flag that
    // decides and not whether an id is present.
    sale.isReturn = true;
    EXPECT_EQ(POSTransactionManager::buildDraftRequest(sale, *cart, options).returnedInvoiceId, QStringLiteral("INV-RETURNED"));
}

TEST_F(POSTransactionManagerTest, SendsTheDraftWithTheDeviceAndTheTimeAndReadsTheAnswer)
{
    // The sample cart's batch and serial are not the service's: it answers with a draft of its own choosing.
    const QJsonObject draft{{"invoiceId", "DRAFT-7"}, {"maxGrandTotalDiscountAmount", 500}, {"maxGrandTotalDiscountPercent", 15},
                            {"netTotal", 0}, {"additionalDiscountPercent", 0}, {"discountAmount", 0},
                            {"additionalDiscountType", "Grand Total"}, {"totalQuantity", 0}, {"itemsTotal", 0},
                            {"grandTotal", 0}, {"currency", "EGP"}, {"items", QJsonArray()}, {"taxes", QJsonArray()}};
    // The reply has no items and all its totals are zero, yet the call succeeds: the answer is not
    // required to match the cart that was sent.
    service.onJson(QStringLiteral("POST"), QStringLiteral("/api/pos/create-update-validate-draft-invoice"), QJsonObject{{"data", draft}});
    const auto cart = sampleCart();
    POSTransactionManager::DraftOptions options;
    const auto result = await(manager.validateTransaction(sampleSale(), *cart, options));
    EXPECT_TRUE(result.isSuccess);
    EXPECT_TRUE(result.data);

    const auto sent = service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/create-update-validate-draft-invoice"));
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = QJsonDocument::fromJson(sent[0].body).object();
    EXPECT_EQ(body.value(QStringLiteral("deviceId")).toString(), await(DeviceHelper::getDeviceId()));
    // The ending "Z" marks the time as UTC, so the till's own time zone does not affect it. The
    // exact time is left unchecked because it changes with each run.
    EXPECT_TRUE(body.value(QStringLiteral("timestamp")).toString().endsWith(QLatin1Char('Z')));
    // Read from the request and not from the reply, which carries the same id.
    EXPECT_EQ(body.value(QStringLiteral("invoiceId")).toString(), QStringLiteral("DRAFT-7"));
}
