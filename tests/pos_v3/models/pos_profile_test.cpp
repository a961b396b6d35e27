/*
 * Tests the end-of-shift arithmetic of a point-of-sale profile: what each payment method should
 * hold after sales, returns and payment entries. Helpers build transactions, entries and a profile
 * with opening amounts, and the table test passes them to calculateExpectedClosingAmounts, then
 * looks up the result per method id. That call returns a new profile with new amount objects, so
 * the tests check the result as well as the untouched source. Smaller tests cover totals over
 * shift amounts, change notification and the count of sold items.
 */
#include "pos_v3/models/pos_profile.h"

#include <gtest/gtest.h>

namespace {

POSPayment pay(const QString &method, double amount)
{
    return POSPayment{LocalizedObject{method, method}, amount};
}

// Records the change as paid minus grand total, so an underpaid sale gets a negative change: 50
// paid on 80 gives -30. The sum is taken before the list is moved into the transaction.
POSTransaction paidSale(const QString &type, double grandTotal, QList<POSPayment> payments,
                    QList<POSTransactionItem> items = {})
{
    POSTransaction transaction;
    transaction.transactionType = type;
    transaction.grandTotal = grandTotal;
    double paid = 0;
    for (const POSPayment &payment : payments)
        paid += payment.paidAmount;
    transaction.changeAmount = paid - grandTotal;
    transaction.payments = std::move(payments);
    transaction.items = std::move(items);
    return transaction;
}

POSPaymentEntry entry(const QString &mode, const QString &method, double amount)
{
    return POSPaymentEntry{"S1", "u1", "c1", "EGP", mode, method, amount, "2024-05-01T10:00:00.000Z"};
}

// Each method name serves as both id and title. The third constructor argument, the expected
// closing amount, starts at 0, so a nonzero expectation later can come only from the calculation.
POSProfile profileWithOpenings(QList<std::pair<QString, double>> openings)
{
    POSProfile result;
    result.id = "P1";
    result.title = "Main till";
    result.currency = LocalizedObject{"EGP", "Pound"};
    for (const auto &[method, opening] : openings)
        result.shiftAmounts.append(std::make_shared<POSShiftAmount>(method, method, 0, opening));
    return result;
}

// Matches the id with regard to case, so "Cash" and "cash" are separate amounts. An absent method
// records a failure and returns 0, which lets the remaining checks run.
double expectedFor(const POSProfile &computed, const QString &method)
{
    for (const auto &amount : computed.shiftAmounts)
        if (amount->id == method)
            return amount->expectedClosingAmount();
    ADD_FAILURE() << "no amount for " << method.toStdString();
    return 0;
}

} // namespace

TEST(POSProfileClosing, ExpectedAmountsFollowSalesReturnsAndEntries)
{
    struct Case
    {
        const char *name;
        QList<POSTransaction> transactions;
        QList<POSPaymentEntry> entries;
        // Movement during the shift, without the opening 100 that the loop adds. The other two
        // methods open at 0, so their movement equals the expected amount.
        double cash;
        double card;
        double lowerCash;
    };
    // Change leaves the "Cash" amount whichever method was overpaid. Cash 100 and card 30 on a
    // sale of 80 give change 50, so cash keeps 50 and card 30; card 100 alone leaves card 100 and
    // cash -20. Paying with "cash" credits that method with 100 while the 20 change still comes
    // from "Cash". Transaction types and entry modes ignore case, method ids do not.
    const QList<Case> cases = {
        {"cash overpaid keeps the grand total", {paidSale("Sales", 80, {pay("Cash", 100)})}, {}, 80, 0, 0},
        {"split payment", {paidSale("Sales", 80, {pay("Cash", 50), pay("Card", 30)})}, {}, 50, 30, 0},
        {"mixed payment gives its change from the cash", {paidSale("Sales", 80, {pay("Cash", 100), pay("Card", 30)})}, {}, 50, 30, 0},
        {"card overpaid, change handed in cash", {paidSale("Sales", 80, {pay("Card", 100)})}, {}, -20, 100, 0},
        {"underpaid sale keeps what was paid", {paidSale("Sales", 80, {pay("Cash", 50)})}, {}, 50, 0, 0},
        {"cash over the total without recorded change is capped", {[] {
             // Clears the change the helper worked out, so the limit of 80 has to come from the
             // grand total instead.
             POSTransaction old = paidSale("Sales", 80, {pay("Cash", 100)});
             old.changeAmount = 0;
             return old;
         }()}, {}, 80, 0, 0},
        {"mixed return refunds its cash part", {paidSale("Returns", 40, {pay("Cash", 30), pay("Card", 10)})}, {}, -30, -10, 0},
        {"sales, a return and entries together",
         {paidSale("Sales", 80, {pay("Cash", 100), pay("Card", 30)}), paidSale("Returns", 40, {pay("Cash", 40)})},
         {entry("Receive", "Cash", 25), entry("Pay", "Card", 5)}, 50 - 40 + 25, 30 - 5, 0},
        {"cash return subtracts", {paidSale("Returns", 40, {pay("Cash", 40)})}, {}, -40, 0, 0},
        {"type compared without case", {paidSale("RETURNS", 40, {pay("Card", 40)})}, {}, 0, -40, 0},
        {"only the first payment of a method", {paidSale("Sales", 100, {pay("Card", 10), pay("Card", 20)})}, {}, 0, 10, 0},
        {"method id in another case is not the cash method", {paidSale("Sales", 80, {pay("cash", 100)})}, {}, -20, 0, 100},
        {"received and paid-out entries", {}, {entry("Receive", "Card", 25), entry("PAY", "Cash", 25)}, -25, 25, 0},
        {"nothing happened", {}, {}, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const POSProfile opened = profileWithOpenings({{"Cash", 100}, {"Card", 0}, {"cash", 0}});
        const POSProfile computed = opened.calculateExpectedClosingAmounts(c.transactions, c.entries);
        EXPECT_DOUBLE_EQ(expectedFor(computed, "Cash"), 100 + c.cash);
        EXPECT_DOUBLE_EQ(expectedFor(computed, "Card"), c.card);
        EXPECT_DOUBLE_EQ(expectedFor(computed, "cash"), c.lowerCash);
        // The amounts are held by shared pointer, so a calculation that wrote into them would show
        // up here in the source profile.
        EXPECT_DOUBLE_EQ(opened.shiftAmounts.first()->expectedClosingAmount(), 0) << "source profile unchanged";
    }
}

TEST(POSProfileClosing, NewAmountsKeepOpeningAndStartClosingAtZero)
{
    POSProfile opened = profileWithOpenings({{"Cash", 100}});
    // A counted closing amount of 70 is set on the source to show that it isn't carried into the
    // result, while the opening 100 is.
    opened.shiftAmounts.first()->setClosingAmount(70);
    const POSProfile computed = opened.calculateExpectedClosingAmounts({}, {});
    ASSERT_EQ(computed.shiftAmounts.size(), 1);
    // Compares pointers, not values: the result must own a separate amount object.
    EXPECT_NE(computed.shiftAmounts.first(), opened.shiftAmounts.first());
    EXPECT_DOUBLE_EQ(computed.shiftAmounts.first()->openingAmount(), 100);
    EXPECT_DOUBLE_EQ(computed.shiftAmounts.first()->closingAmount(), 0);
    EXPECT_EQ(computed.currency.id, "EGP");
    EXPECT_EQ(computed.title, "Main till");
}

TEST(POSProfileClosing, MissingIdOrTitleFails)
{
    POSProfile untitledMethod = profileWithOpenings({});
    // The id is present and the title absent, so the exception comes from the method's missing
    // title; the second half does the same for the profile's own title.
    untitledMethod.shiftAmounts.append(std::make_shared<POSShiftAmount>("Cash", std::nullopt));
    EXPECT_THROW((void)untitledMethod.calculateExpectedClosingAmounts({}, {}), std::invalid_argument);

    POSProfile untitled = profileWithOpenings({{"Cash", 0}});
    untitled.title.reset();
    EXPECT_THROW((void)untitled.calculateExpectedClosingAmounts({}, {}), std::invalid_argument);
}

TEST(POSShiftAmountTotals, DifferenceAndTotals)
{
    const POSShiftAmountList amounts = {std::make_shared<POSShiftAmount>("Cash", "Cash", 120.0),
                                        std::make_shared<POSShiftAmount>("Card", "Card", 30.0)};
    amounts[0]->setClosingAmount(100);
    amounts[1]->setClosingAmount(35);
    // The difference is expected minus counted: 120 - 100 = 20 is a shortage, 30 - 35 = -5 a
    // surplus.
    EXPECT_DOUBLE_EQ(amounts[0]->closingDifference(), 20);
    EXPECT_DOUBLE_EQ(amounts[1]->closingDifference(), -5);
    EXPECT_DOUBLE_EQ(expectedTotalClosingAmounts(amounts), 150);
    EXPECT_DOUBLE_EQ(totalClosingAmounts(amounts), 135);
}

TEST(POSShiftAmountTotals, EditingAnAmountNotifies)
{
    POSShiftAmount amount("Cash", "Cash");
    int openingChanges = 0;
    QObject::connect(&amount, &POSShiftAmount::openingAmountChanged, [&] { ++openingChanges; });
    amount.setOpeningAmount(5);
    // Setting the value it already holds must not emit the signal again, hence one change after
    // two calls.
    amount.setOpeningAmount(5);
    EXPECT_EQ(openingChanges, 1);
}

TEST(POSTransactionTotals, SoldItemsCountReturnsNegative)
{
    POSTransactionItem two;
    two.quantity = 2;
    POSTransactionItem three;
    three.quantity = 3;
    const QList<POSTransaction> transactions = {paidSale("Sales", 0, {}, {two, three}), paidSale("Returns", 0, {}, {two})};
    // Quantities of the sale add up and those of the return are subtracted: 2 + 3 - 2 = 3.
    EXPECT_DOUBLE_EQ(totalSoldItems(transactions), 3);
}
