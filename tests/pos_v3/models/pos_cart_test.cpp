/*
 * Checks the money rules of the cart, from rounding a single value up to the totals and the stored
 * transaction line. A CartLine works out its net, tax and total from the entered rate, the
 * quantity and its taxes, rounding the line amounts to cents. POSCart adds those rounded amounts,
 * then applies its discount, and lets totals from the service replace its own. POSTransactionItem
 * finally converts a line to the default unit. Most tests run a table of cases with hand-computed
 * results.
 */
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/cart_lines_extensions.h"
#include "pos_v3/models/pos_cart.h"
#include "pos_v3/models/pos_transaction_item.h"
#include "pos_v3/models/pos_transaction_type.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const LocalizedObject kCurrency(QStringLiteral("EGP"), QStringLiteral("Egyptian Pound"));

POSItem item(const QString &code, double rate)
{
    POSItem result(code, code + QStringLiteral(" title"));
    result.priceListRate = rate;
    result.defaultUOM = QStringLiteral("Box");
    return result;
}

SalesTax tax(const QString &id, double rate, bool included)
{
    return SalesTax(id, id + QStringLiteral(" title"), rate, included);
}

// Each tax passes through fromSalesTax together with the item's own taxes, so an item rate can
// replace the general one before the line is built.
CartLinePtr lineOf(const POSItem &source, double quantity, const QList<SalesTax> &taxes = {}, int lineNumber = 0)
{
    QList<CartLineTax> lineTaxes;
    for (const SalesTax &salesTax : taxes)
        lineTaxes << CartLineTax::fromSalesTax(salesTax, source.taxes);
    CartLinePtr result = CartLine::fromItem(lineTaxes, kCurrency, source, lineNumber);
    result->setEnteredQuantity(quantity);
    return result;
}

} // namespace

TEST(CartMoney, RoundsHalvesAwayFromZeroOnTheDoubleProductAndPrintsTwoDecimals)
{
    struct Case
    {
        double value;
        double rounded;
        const char *text;
    } const cases[] = {
        {1.005, 1.00, "1.00"},   // 100.49999999999999 after the product
        {-0.125, -0.13, "-0.13"},
        {0.125, 0.13, "0.13"},
        {12.5, 12.5, "12.50"},
        {0, 0, "0.00"},
        {-0.001, 0, "-0.00"},
        {2.675, 2.68, "2.67"},   // the product rounds up; the stored double is below the half
        {-2.5, -2.5, "-2.50"},
        {99.995, 100, "100.00"}, // stored above the half: the carry runs through every digit
        {1234567.891, 1234567.89, "1234567.89"},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(round2(c.value), c.rounded) << c.value;
        // asFixed formats the stored double itself, not the result of round2, which is why 2.675
        // gives 2.68 above but prints as 2.67.
        EXPECT_EQ(asFixed(c.value), QString::fromLatin1(c.text)) << c.value;
    }
}

TEST(CartLineAmounts, FollowTheTaxesIncludedInTheRateOrAddedToIt)
{
    struct Case
    {
        const char *name;
        double rate;
        double quantity;
        QList<SalesTax> taxes;
        // The expected results start here. netRate and taxValue are per unit and unrounded, while
        // the line amounts are in cents: a rate of 0.125 keeps its net rate but has a line net of
        // 0.13.
        double netRate;
        double taxValue;
        double lineNet;
        double lineTaxValue;
        double lineTaxedTotal;
        // Rate times quantity as entered, so a tax added on top is not in it: 200 for two at 100,
        // where lineTaxedTotal is 230.
        double lineTotal;
        double linesTotal;
    } const cases[] = {
        {"one tax included", 11.5, 3, {tax("VAT", 15, true)}, 10, 1.5, 30, 4.5, 34.5, 34.5, 34.5},
        {"one tax added", 100, 2, {tax("VAT", 15, false)}, 100, 15, 200, 30, 230, 200, 230},
        // Each tax of the line in cents: 15.39 and 3.08.
        {"included and added", 118, 1, {tax("VAT", 15, true), tax("CITY", 3, false)}, 118 / 1.15, 0.18 * (118 / 1.15), 102.61,
         18.47, 121.08, 118, 121.08},
        {"no tax", 9.99, 3, {}, 9.99, 0, 29.97, 0, 29.97, 29.97, 29.97},
        {"a half cent on the line net", 0.125, 1, {}, 0.125, 0, 0.13, 0, 0.13, 0.13, 0.13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CartLinePtr cartLine = lineOf(item(QStringLiteral("A"), c.rate), c.quantity, c.taxes);
        EXPECT_DOUBLE_EQ(cartLine->netRate(), c.netRate);
        EXPECT_DOUBLE_EQ(cartLine->taxValue(), c.taxValue);
        EXPECT_DOUBLE_EQ(cartLine->lineNet(), c.lineNet);
        EXPECT_DOUBLE_EQ(cartLine->lineTaxValue(), c.lineTaxValue);
        EXPECT_DOUBLE_EQ(cartLine->lineTaxedTotal(), c.lineTaxedTotal);
        EXPECT_DOUBLE_EQ(cartLine->lineTotal(), c.lineTotal);
        EXPECT_DOUBLE_EQ(CartLinesExtensions::total({cartLine}), c.linesTotal);
    }
}

TEST(CartLineAmounts, TheItemsOwnRateOverridesOnlyTheTaxItLists)
{
    POSItem source = item(QStringLiteral("A"), 100);
    source.taxes = {ItemTax{QStringLiteral("VAT"), 5, QStringLiteral("A")}};
    const CartLinePtr cartLine = lineOf(source, 1, {tax("VAT", 14, false), tax("STAMP", 1, true)});

    ASSERT_EQ(cartLine->lineTaxes.size(), 2);
    // The item's 5 replaces the general 14, but the title still comes from the sales tax. STAMP is
    // not listed by the item and keeps its 1.
    EXPECT_EQ(cartLine->lineTaxes[0].percent, 5);
    EXPECT_EQ(cartLine->lineTaxes[0].title, QStringLiteral("VAT title"));
    EXPECT_EQ(cartLine->lineTaxes[1].percent, 1);
    EXPECT_TRUE(cartLine->lineTaxes[1].isIncluded);
    // Included and added taxes both count: 5 + 1.
    EXPECT_DOUBLE_EQ(cartLine->taxPercent(), 6);
}

TEST(CartLineAmounts, DiscountIsPerUnitAndItsPercentNeedsAListPrice)
{
    const CartLinePtr discounted = lineOf(item(QStringLiteral("A"), 40), 3);
    discounted->setEnteredDiscountValue(2.5);
    EXPECT_DOUBLE_EQ(discounted->lineDiscountValue(), 7.5);
    // 2.5 of a list price of 40 is 6.25 percent, whatever the quantity.
    EXPECT_DOUBLE_EQ(discounted->enteredDiscountPercent(), 6.25);
    // The discount is reported beside the rate, never taken off it.
    EXPECT_DOUBLE_EQ(discounted->lineTotal(), 120);

    const CartLinePtr free = lineOf(item(QStringLiteral("B"), 0), 1);
    free->setEnteredDiscountValue(3);
    // With a list price of 0 there is nothing to take a percentage of, so the result is 0 and not
    // a division by zero.
    EXPECT_EQ(free->enteredDiscountPercent(), 0);
}

TEST(POSCart, MergesOnlyIntoTheLastLineOfTheSameItemWithoutBatchOrSerial)
{
    POSItem batched = item(QStringLiteral("BATCHED"), 5);
    batched.isBatchRequired = true;
    // In "A, B, A" the last line is B when the second A arrives, so A gets a new line. A
    // batch-tracked item is not merged even though neither line has a batch yet.
    struct Case
    {
        const char *name;
        QList<POSItem> added;
        QList<double> quantities;
    } const cases[] = {
        {"same item twice", {item(QStringLiteral("A"), 1), item(QStringLiteral("A"), 1)}, {2}},
        {"A, B, A", {item(QStringLiteral("A"), 1), item(QStringLiteral("B"), 1), item(QStringLiteral("A"), 1)}, {1, 1, 1}},
        {"batch-tracked item", {batched, batched}, {1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        POSCart cart;
        QSignalSpy linesChanged(&cart, &POSCart::linesChanged);
        for (const POSItem &added : c.added)
            cart.addCartLine(lineOf(added, 1));
        QList<double> quantities;
        for (const CartLinePtr &cartLine : cart.lines())
            quantities << cartLine->enteredQuantity();
        EXPECT_EQ(quantities, c.quantities);
        // A merge changes a quantity but not the list, so the signal count equals the number of
        // resulting lines, not the number of items added.
        EXPECT_EQ(linesChanged.count(), c.quantities.size());
    }
}

TEST(POSCart, CartDiscountAmountWinsOverThePercentOnlyAboveZero)
{
    struct Case
    {
        const char *name;
        std::optional<double> amount;
        double percent;
        double discount;
    } const cases[] = {
        {"percent only", std::nullopt, 10, 23},
        {"amount 0 falls back to the percent", 0.0, 10, 23},
        {"amount above 0 wins", 5.0, 10, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two at 100 plus 15 percent tax make 230, and the 10 percent discount is taken from that
        // taxed total, giving 23.
        POSCart cart({lineOf(item(QStringLiteral("A"), 100), 2, {tax("VAT", 15, false)})}, c.percent, c.amount);
        EXPECT_DOUBLE_EQ(cart.discountValue(), c.discount);
        EXPECT_DOUBLE_EQ(cart.grandTotal(), 230 - c.discount);
    }
}

TEST(POSCart, AnEmptyCartSumsToZeroButKeepsAnEnteredDiscountAmount)
{
    const POSCart withAmount({}, 10, 5.0);
    EXPECT_EQ(withAmount.netTotal(), 0);
    EXPECT_EQ(withAmount.totalTaxes(), 0);
    EXPECT_EQ(withAmount.total(), 0);
    // The amount of 5 beats the 10 percent and is not limited to the cart total, so the result
    // goes below zero. A percentage of an empty cart is simply 0.
    EXPECT_EQ(withAmount.grandTotal(), -5);
    EXPECT_EQ(POSCart({}, 10).grandTotal(), 0);
}

TEST(POSCart, ServiceTotalsAreTakenEachOnItsOwnAndDroppedTogether)
{
    POSCart cart({lineOf(item(QStringLiteral("A"), 100), 2, {tax("VAT", 15, false)})}, 10);
    // The second value replaces the total and the fourth the taxes. Values left empty fall back to
    // the cart's own sums, so the net total stays 200.
    cart.setServerTotals({std::nullopt, 500.0, std::nullopt, 70.0});
    EXPECT_DOUBLE_EQ(cart.total(), 500);
    EXPECT_DOUBLE_EQ(cart.totalTaxes(), 70);
    EXPECT_DOUBLE_EQ(cart.netTotal(), 200);
    // The discount is computed on the service's total.
    EXPECT_DOUBLE_EQ(cart.grandTotal(), 450);

    // A grand total from the service is used as it is; the cart would have worked out 450 from the
    // same 500.
    cart.setServerTotals({std::nullopt, 500.0, 444.0, std::nullopt});
    EXPECT_DOUBLE_EQ(cart.grandTotal(), 444);

    // Setting an empty set brings back the local figures: 230, less 10 percent, is 207.
    cart.setServerTotals({});
    EXPECT_DOUBLE_EQ(cart.total(), 230);
    EXPECT_DOUBLE_EQ(cart.grandTotal(), 207);
}

TEST(POSCart, AddOnLinesStartAtZeroAndCountOnceTheirQuantityIsSet)
{
    POSItem main = item(QStringLiteral("MAIN"), 10);
    main.addons = {item(QStringLiteral("ADDON"), 4)};
    POSCart cart;
    cart.addCartLine(lineOf(main, 2, {tax("VAT", 10, false)}));
    // fromItem built this line from the item's add-ons, with quantity 0 and without the VAT of its
    // parent. Until a quantity is set it adds nothing to the 22 of the main line.
    const CartLinePtr addon = cart.lines().front()->addonLines.front();
    EXPECT_EQ(addon->enteredQuantity(), 0);
    EXPECT_TRUE(addon->lineTaxes.isEmpty());
    EXPECT_DOUBLE_EQ(cart.total(), 22);

    // The cart has to follow changes in add-on lines too, since its totals include them.
    QSignalSpy changed(&cart, &POSCart::changed);
    addon->setEnteredQuantity(3);
    EXPECT_EQ(changed.count(), 1);
    // 2 x 10 plus 3 x 4. Only the 20 is taxed at 10 percent, so the total below is 34.
    EXPECT_DOUBLE_EQ(cart.netTotal(), 32);
    EXPECT_DOUBLE_EQ(cart.total(), 34);
    EXPECT_DOUBLE_EQ(cart.cartLinesTotalQty(), 5);
    // Add-on units count towards the item of their parent line, 2 + 3. Leaving that line out also
    // leaves out its add-ons, hence the 0 below.
    EXPECT_DOUBLE_EQ(CartLinesExtensions::totalItemQty(cart.lines(), QStringLiteral("MAIN")), 5);
    EXPECT_DOUBLE_EQ(CartLinesExtensions::totalItemQtyWithoutLine(cart.lines(), *cart.lines().front()), 0);
    EXPECT_EQ(cart.cartLinesCountDistinct(), 1);
}

TEST(POSTransactionType, ComparesWithoutLetterCase)
{
    EXPECT_TRUE(POSTransactionType::isSales(QStringLiteral("sales")));
    EXPECT_FALSE(POSTransactionType::isReturns(QStringLiteral("Sales")));
    EXPECT_TRUE(POSTransactionType::isReturns(QStringLiteral("RETURNS")));
}

TEST(POSCart, EveryAmountTheCashierSeesIsInCentsAndAddsUp)
{
    // 10 % off 12.35 is 1.235: the grand total is rounded once, and the discount is what it took off.
    const POSCart discounted({lineOf(item(QStringLiteral("A"), 12.35), 1)}, 10);
    // 12.35 - 1.235 is 11.115, rounded to 11.12, and the discount is the difference of 1.23.
    // Rounding the discount separately to 1.24 would make the two add up to 12.36.
    EXPECT_DOUBLE_EQ(discounted.grandTotal(), 11.12);
    EXPECT_DOUBLE_EQ(discounted.discountValue(), 1.23);

    // Three lines whose taxes each fall on half a cent: 7.25 + 1.015, 12.5 + 1.75, 0.75 + 0.105.
    const QList<SalesTax> vat{tax("VAT", 14, false)};
    const POSCart cart({lineOf(item(QStringLiteral("W"), 7.25), 1, vat), lineOf(item(QStringLiteral("P"), 12.5), 1, vat),
                        lineOf(item(QStringLiteral("C"), 0.75), 1, vat)});
    double lines = 0;
    double taxes = 0;
    for (const CartLinePtr &cartLine : cart.lines()) {
        // Rounding again must change nothing, which proves that the line amount is already in
        // cents.
        EXPECT_DOUBLE_EQ(cartLine->lineTaxedTotal(), round2(cartLine->lineTaxedTotal()));
        lines += cartLine->lineTaxedTotal();
        taxes += cartLine->lineTaxValue();
    }
    EXPECT_DOUBLE_EQ(cart.total(), round2(lines));
    EXPECT_DOUBLE_EQ(cart.totalTaxes(), round2(taxes));
    EXPECT_DOUBLE_EQ(cart.total(), round2(cart.netTotal() + cart.totalTaxes()));
    // The line taxes are rounded first: 1.02 + 1.75 + 0.11 = 2.88 on a net of 20.50. Rounding only
    // the sum would give 2.87 and a total of 23.37, which would not match the printed lines.
    EXPECT_DOUBLE_EQ(cart.total(), 23.38);
}

TEST(POSTransactionItem, AStoredLineComesToTheRateChargedInTheDefaultUnit)
{
    POSItem source = item(QStringLiteral("PARA"), 12);
    source.uoms = {ItemUnitOfMeasurement{QStringLiteral("PARA"), QStringLiteral("Box"), 1},
                   ItemUnitOfMeasurement{QStringLiteral("PARA"), QStringLiteral("Pack"), 6}};
    struct Case
    {
        const char *name;
        QString unit;
        double quantity;
        double price; // of the unit, before the discount
        double charged;
        double discount; // as the editor keeps it
        // In the default unit, as are the two amounts below. Two packs of six are stored as 12
        // boxes, the price of 72 becomes 12 a box and the discount of 6 becomes 1.
        double storedQuantity;
        double gross;
        double storedDiscount;
    } const cases[] = {
        {"a changed rate without a discount", QStringLiteral("Box"), 2, 12, 14, -2, 2, 12, -2},
        {"a discount on the list rate", QStringLiteral("Box"), 2, 12, 10.8, 1.2, 2, 12, 1.2},
        {"a changed rate and a discount", QStringLiteral("Box"), 3, 12, 11, 1, 3, 12, 1},
        {"a pack of six", QStringLiteral("Pack"), 2, 72, 66, 6, 12, 12, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CartLine::Options options;
        options.uoms = source.uoms;
        options.batchCode = QStringLiteral("B-1");
        const CartLinePtr sold = CartLine::fromItem({}, kCurrency, source, 4, options);
        sold->setSelectedUOM(c.unit);
        sold->setEnteredQuantity(c.quantity);
        sold->setPriceRate(c.price);
        sold->setEnteredRate(c.charged);
        sold->setEnteredDiscountValue(c.discount);

        const POSTransactionItem stored = POSTransactionItem::fromTableItem(*sold);
        EXPECT_DOUBLE_EQ(stored.quantity, c.storedQuantity);
        EXPECT_DOUBLE_EQ(stored.priceListRate, c.gross);
        EXPECT_DOUBLE_EQ(stored.discountValue, c.storedDiscount);
        // The rule to keep whatever the unit: stored quantity times net price equals what was
        // charged. For the packs 12 x (12 - 1) and 2 x 66 both give 132. A rate raised from 12 to
        // 14 is kept as a discount of -2.
        EXPECT_DOUBLE_EQ(stored.quantity * (stored.priceListRate - stored.discountValue), c.quantity * c.charged);
        EXPECT_EQ(stored.lineNumber, 4);
        EXPECT_EQ(stored.batchNumber, QStringLiteral("B-1"));
        EXPECT_FALSE(stored.serialNumber);
    }

    // A stored line needs a title, so an item without one is refused instead of being saved with a
    // blank.
    POSItem untitled = source;
    untitled.title.reset();
    EXPECT_THROW((void)POSTransactionItem::fromTableItem(*CartLine::fromItem({}, kCurrency, untitled, 0)), std::invalid_argument);
}
