/*
 * Sells one mixed cart twice, first with the service in reach and then without it, and checks that
 * the till's record, the printed receipt and the service's pricing agree to the cent. The fixture
 * gives the till and the fake service the same two items, sellTheCart() drives the screen step by
 * step, and the ledger keeps what the till uploads once it is back online. DraftInvoiceDesk then
 * prices both submissions for comparison. A receipt must be rendered before its cart is cleared,
 * because it reads the live cart. A second test follows the remaining amount through checkout.
 */
#include "sales_screen_fixture.h"

#include "draft_invoice_desk.h"
#include "pos_v3/components/cart/cart_line_details_controller.h"
#include "pos_v3/components/pos_amount_fields_controller.h"
#include "pos_v3/components/pos_discount_details_state.h"
#include "pos_v3/controllers/pos_printer_controller.h"
#include "pos_v3/helpers/receipt_cart.h"
#include "support/test_time.h"
#include "sync_ledger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Milliseconds for the slow waits. qWaitFor returns as soon as its condition holds, so a generous
// limit costs time only when a test fails.
constexpr auto kWait = 20000;

// A till under VAT 14 % on top and a stamp of 0.5 % in the rate: paracetamol at 12.35 sold by batch
// with at most 10 % off, water at 7.25 the bottle or 43.50 the pack of six.
class OneCartOnlineAndOffline : public SalesScreenFixture
{
protected:
    OneCartOnlineAndOffline()
    {
        // Set in the constructor because googletest calls SetUp afterwards, and SetUp hands this
        // profile to serveCatalogue.
        profile.salesTaxes = {SalesTax(QStringLiteral("VAT"), QStringLiteral("VAT 14%"), 14, false),
                              SalesTax(QStringLiteral("STAMP"), QStringLiteral("Stamp"), 0.5, true)};
    }

    void SetUp() override
    {
        SalesScreenFixture::SetUp();
        POSItem para = storeItem(QStringLiteral("PARA"), 12.35);
        para.isBatchRequired = true;
        para.maxAllowedDiscountPercent = 10;
        POSItem water = storeItem(QStringLiteral("WATER"), 7.25);
        water.defaultUOM = QStringLiteral("Bottle");
        water.uoms = {ItemUnitOfMeasurement{QStringLiteral("WATER"), QStringLiteral("Bottle"), 1},
                      ItemUnitOfMeasurement{QStringLiteral("WATER"), QStringLiteral("Pack"), 6}};
        // The same items go into the till's own store and into the served catalogue, so the online
        // and the offline sale start from equal prices.
        const auto items = await(till->manager->databaseController().getPOSItemRepository());
        await(items->saveItems({para, water}));
        await(items->saveBatches({POSBatch{QStringLiteral("B-1"), std::nullopt, QStringLiteral("2031-05-01 00:00:00"), QStringLiteral("PARA"), 50}}));
        serveCatalogue(profile, {para, water});
        serveBatch(QStringLiteral("B-1"), QStringLiteral("PARA"));
        ledger.install(service);
    }

    void serveBatch(const QString &batch, const QString &itemCode)
    {
        // Asks the fake service for its present master data, puts the batch in and registers the
        // result again, which keeps the other fields of the reply. An answer for this path must
        // therefore exist already. The whole "batches" array is replaced, so a second call would
        // drop the batch of the first.
        FakeService::Request asked;
        asked.method = QStringLiteral("GET");
        asked.path = QStringLiteral("/api/pos/masterdata");
        QJsonObject body = QJsonDocument::fromJson(service.answer(asked).value().body).object();
        QJsonObject data = body.value(QStringLiteral("data")).toObject();
        data.insert(QStringLiteral("batches"), QJsonArray{QJsonObject{{"batchId", batch}, {"itemCode", itemCode}, {"batchQty", 50}}});
        body.insert(QStringLiteral("data"), data);
        service.onJson(QStringLiteral("GET"), asked.path, body);
    }

    // The action, run as the cashier runs it.
    template<typename Action>
    void settled(Action action)
    {
        // Events queued by the action are handled before the next step begins, so that step does
        // not act on a half-updated cart.
        action();
        QCoreApplication::processEvents();
    }

    CartLineDetailsController &editorOf(int index)
    {
        // Selecting the line is what opens its editor, so the reference is fetched anew for each
        // step and not kept across selections.
        controller().cartController().setSelectedLine(cart().lines().at(index));
        return *screen->lineEditor();
    }

    // A bottle of water at 7.00 typed over its 7.25, a strip of batch B-1 at 5 % off, two packs of
    // water, and 5 % off the sale; then paid in cash at the total shown.
    POSTransaction sellTheCart()
    {
        const auto items = await(till->manager->databaseController().getPOSItemRepository());
        settled([&] { add(QStringLiteral("WATER")); });
        settled([&] {
            CartLineDetailsController &editor = editorOf(0);
            editor.editRate(QStringLiteral("7.00"));
            EXPECT_TRUE(await(editor.onSave()));
        });
        settled([&] {
            await(controller().addOrReplaceItem(SearchItemResult{*await(items->tryGetById(QStringLiteral("PARA"))),
                                                                 QMap<QString, QString>{{QStringLiteral("batchNumber"), QStringLiteral("B-1")}}}));
        });
        settled([&] {
            CartLineDetailsController &editor = editorOf(1);
            // The text is set first because the handler takes no argument and has to find the
            // typed value in the property. 5 stays under the item's limit of 10.
            editor.setProperty("discountPercentText", QStringLiteral("5"));
            editor.onDiscountPercentTyped();
            EXPECT_TRUE(await(editor.onSave()));
        });
        // Has to become a third line and not raise the quantity of the first, as the next step
        // edits index 2. The first bottle already carries its own rate of 7.00.
        settled([&] { add(QStringLiteral("WATER")); });
        settled([&] {
            CartLineDetailsController &editor = editorOf(2);
            editor.chooseUnit(QStringLiteral("Pack"), 6);
            // The rate of the new unit may arrive later, so saving waits for it. The exact
            // comparison is sound because 43.5 has an exact binary form.
            EXPECT_TRUE(QTest::qWaitFor([&] { return editor.unitRate() == 43.5; }, TestTime::limit(kWait)));
            editor.editQuantity(QStringLiteral("2"));
            EXPECT_TRUE(await(editor.onSave()));
        });
        settled([&] {
            POSDiscountDetailsState discount(sale(), {cart().total(), QStringLiteral("EGP"), false, controller().getMaxDiscount()}, model, presenter);
            discount.percentEdited(QStringLiteral("5"));
            EXPECT_TRUE(await(discount.onSave()));
        });
        // Online the service prices the cart before it is taken.
        if (online.isOnline()) {
            // Skipped offline, which the first test relies on when it expects the offline sale not
            // to be validated.
            await(controller().validate());
            EXPECT_TRUE(controller().isValidated());
        }
        screen->startCheckout();
        // Paying exactly the total shown is what lets the tests expect a change of exactly 0.
        screen->amountFields()->setPaidText(asFixed(cart().grandTotal()));
        await(controller().createTransaction());
        const auto submitted = sale().stateAs<POSTransactionSubmittedState>();
        // EXPECT and not ASSERT, since googletest's fatal assertions cannot be used in a function
        // that returns a value. After a failure an empty transaction goes back and the dialog
        // titles explain why.
        EXPECT_TRUE(submitted) << errors().join(QLatin1Char('\n')).toStdString();
        return submitted ? submitted->transaction : POSTransaction{};
    }

    [[nodiscard]] QStringList errors() const
    {
        QStringList titles;
        for (const auto &dialog : presenter.errorDialogs)
            titles << dialog.title;
        return titles;
    }

    // The receipt's lines and totals as they print.
    QString receipt(const POSTransaction &record) const
    {
        // Lines, customer and the offline flag come from the present state and only the record is
        // passed in, so call this before clearTransaction() and before the connection is switched.
        // A line with net 10.00 and tax 1.40 would print as 10.00+1.40=11.40; and the totals
        // follow the last semicolon.
        return POSPrinterController::renderTransactionReceipt(
            QStringLiteral("Cashier One"), ReceiptCart::fromCart(cart()), *sale().customer(), !online.isOnline(),
            QStringLiteral("{{#items}}{{line_untaxed_price}}+{{line_tax_value}}={{line_grand_total}};{{/items}}"
                           "{{net_total}}+{{total_tax}}={{taxed_total}}-{{total_discount_value}}={{grand_total}}"),
            record);
    }

    SyncLedger ledger;
};

using Priced = DraftInvoiceDesk::PricedSale;

// A refusal is reported as a failure with its text and yields an empty sale, which the caller's
// check for three lines then stops.
Priced pricedOrFail(const std::variant<Priced, QString> &result)
{
    if (const auto *refusal = std::get_if<QString>(&result)) {
        ADD_FAILURE() << refusal->toStdString();
        return {};
    }
    return std::get<Priced>(result);
}

} // namespace

TEST_F(OneCartOnlineAndOffline, TheServiceRecordsTheSameCentsForTheSaleOnlineAndSyncedAndSoDoesTheReceipt)
{
    load();
    const POSTransaction onlineSale = sellTheCart();
    ASSERT_EQ(cart().lines().size(), 3);
    const QString onlineReceipt = receipt(onlineSale);
    QJsonObject submitted;
    // Requests without a true isSubmit are passed over. If several carry it, the last one is kept.
    for (const auto &request : service.requestsTo(QStringLiteral("POST"), draftPath)) {
        if (request.json().toObject().value(QStringLiteral("isSubmit")).toBool())
            submitted = request.json().toObject();
    }
    ASSERT_FALSE(submitted.isEmpty());

    // The same cart while the service is out of reach: the till's own arithmetic, then the sync.
    controller().clearTransaction();
    online.set(false);
    const POSTransaction offlineSale = sellTheCart();
    EXPECT_FALSE(controller().isValidated());
    const QString offlineReceipt = receipt(offlineSale);
    online.set(true);
    // The ledger is keyed by transaction id. Waiting for the id, and then for the sync to go idle,
    // guarantees that the lookup below finds an entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ledger.recorded().contains(offlineSale.posTransactionId.value_or(QString())); }, TestTime::limit(kWait)));
    await(controller().syncController().whenIdle());

    // From here on this name means the priced sale and hides the fixture's connection switch.
    const Priced online = pricedOrFail(DraftInvoiceDesk::priceDraft(service, submitted));
    const Priced synced = pricedOrFail(
        DraftInvoiceDesk::priceSynced(service, QJsonDocument::fromJson(ledger.recorded().at(*offlineSale.posTransactionId)).object()));
    ASSERT_EQ(online.lines.size(), 3u);
    ASSERT_EQ(synced.lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(synced.lines[i].netAmount, online.lines[i].netAmount);
        EXPECT_DOUBLE_EQ(synced.lines[i].amount, online.lines[i].amount);
    }
    EXPECT_EQ(synced.taxes, online.taxes);
    EXPECT_DOUBLE_EQ(synced.netTotal, online.netTotal);
    EXPECT_DOUBLE_EQ(synced.itemsTotal, online.itemsTotal);
    EXPECT_DOUBLE_EQ(synced.discountAmount, online.discountAmount);
    EXPECT_DOUBLE_EQ(synced.grandTotal, online.grandTotal);

    // What the till recorded, took and printed is what the service holds.
    for (const POSTransaction *record : {&onlineSale, &offlineSale}) {
        EXPECT_DOUBLE_EQ(record->grandTotal, online.grandTotal);
        EXPECT_DOUBLE_EQ(record->grandTotalDiscountValue, online.discountAmount);
        EXPECT_EQ(record->changeAmount, 0);
        EXPECT_DOUBLE_EQ(record->payments.at(0).paidAmount, online.grandTotal);
    }
    // The expected text is built from the service's figures, with tax taken as gross less net.
    // Both receipts are held against it, so two receipts that agreed on a wrong cent would still
    // fail.
    QString expected;
    for (const Priced::Line &line : online.lines)
        expected += asFixed(line.netAmount) + QLatin1Char('+') + asFixed(line.amount - line.netAmount) + QLatin1Char('=') + asFixed(line.amount) + QLatin1Char(';');
    expected += asFixed(online.netTotal) + QLatin1Char('+') + asFixed(online.itemsTotal - online.netTotal) + QLatin1Char('=')
                + asFixed(online.itemsTotal) + QLatin1Char('-') + asFixed(online.discountAmount) + QLatin1Char('=') + asFixed(online.grandTotal);
    EXPECT_EQ(onlineReceipt, expected);
    EXPECT_EQ(offlineReceipt, expected);
}

TEST_F(OneCartOnlineAndOffline, ADiscountedTotalIsPaidAtTheCentsShownAndTheRemainingFollowsIt)
{
    load();
    settled([&] { add(QStringLiteral("WATER")); });
    screen->startCheckout();
    POSAmountFieldsController *fields = screen->amountFields();
    ASSERT_TRUE(fields);
    fields->setPaidText(QStringLiteral("5"));
    EXPECT_EQ(fields->remainingText(), asFixed(cart().grandTotal() - 5));

    // A discount given during checkout: the remaining follows the new total at once.
    settled([&] {
        POSDiscountDetailsState discount(sale(), {cart().total(), QStringLiteral("EGP"), false, controller().getMaxDiscount()}, model, presenter);
        discount.percentEdited(QStringLiteral("5"));
        EXPECT_TRUE(await(discount.onSave()));
    });
    await(controller().validate());
    // The same controller must survive the discount: the pointer is used again below, and the 5
    // typed earlier still has to count against the new total.
    ASSERT_EQ(screen->amountFields(), fields);
    EXPECT_EQ(fields->remainingText(), asFixed(cart().grandTotal() - 5));
    // One cent too much: the remaining stops at 0.00 and does not become -0.01, and the field
    // reports an error. The exact total then clears it.
    fields->setPaidText(asFixed(cart().grandTotal() + 0.01));
    EXPECT_EQ(fields->remainingText(), QStringLiteral("0.00"));
    EXPECT_FALSE(fields->paidError().isEmpty());

    fields->setPaidText(asFixed(cart().grandTotal()));
    EXPECT_TRUE(fields->paidError().isEmpty());
    await(controller().createTransaction());
    ASSERT_TRUE(sale().stateAs<POSTransactionSubmittedState>()) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sale().stateAs<POSTransactionSubmittedState>()->transaction.changeAmount, 0);
}
