/*
 * Works out how much of an invoice's discount a return gives back, in whole cents. The constructor
 * splits the discount into one share per invoice line, and of() then takes from these shares by
 * the quantities returned. A returned line finds its share by its lineNumber, so the invoice lines
 * must be passed in the order those numbers count.
 */
#include "pos_v3/invoices/return_discount.h"

#include "pos_v3/models/as_fixed_str.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

qint64 cents(double amount)
{
    // Rounded, not cut off: 0.29 * 100 comes out just below 29 as a double and would lose a cent.
    return std::llround(amount * 100);
}

// The discount a total takes at the percent, as a cart takes it off its grand total.
qint64 discountCents(double total, double percent)
{
    return cents(round2(total - round2(total - (percent / 100) * total)));
}

} // namespace

ReturnDiscount::ReturnDiscount(const QList<CartLinePtr> &invoiceLines, double discountPercent) : m_percent(discountPercent)
{
    double upTo = 0;
    qint64 before = 0;
    for (const CartLinePtr &line : invoiceLines) {
        const double sold = line->returnedBefore + line->enteredQuantity();
        // Taking differences of a running discount keeps rounding from piling up. Three lines of
        // 3.33 at 10 percent have running discounts of 33, 67 and 100 cents, so their shares are
        // 33, 34 and 33.
        upTo = round2(upTo + line->taxedTotalOf(sold));
        const qint64 discount = discountCents(upTo, m_percent);
        m_shares.push_back({sold, line->returnedBefore, discount - before});
        before = discount;
    }
}

double ReturnDiscount::of(const QList<CartLinePtr> &returned) const
{
    qint64 discount = 0;
    std::map<std::size_t, double> returnedOfLine;
    for (const CartLinePtr &line : returned) {
        // Cart lines of the same invoice line are added up first, so the share is rounded once for
        // them. A line that matches no invoice line gives back the plain percent of its own total.
        if (line->lineNumber >= 0 && std::size_t(line->lineNumber) < m_shares.size())
            returnedOfLine[std::size_t(line->lineNumber)] += line->enteredQuantity();
        else
            discount += cents((m_percent / 100) * line->lineTaxedTotal());
    }
    for (const auto &[index, quantity] : returnedOfLine) {
        const Share &share = m_shares[index];
        // Also keeps the division below from dividing by zero.
        if (share.sold <= 0)
            continue;
        // The share of the line's first units, in whole cents.
        const auto firstUnits = [&share](double units) { return std::llround(double(share.cents) * std::min(units, share.sold) / share.sold); };
        // With a share of 100 cents over 3 units, returning them one at a time gives 33, then 67 -
        // 33 = 34, then 100 - 67 = 33.
        discount += firstUnits(share.returnedBefore + quantity) - firstUnits(share.returnedBefore);
    }
    return double(discount) / 100;
}
