/*
 * Keeps, for each sold line of one invoice, the quantity not yet returned, and for the whole
 * invoice the discount cents not yet given back. The constructor splits the discount into a share
 * per line; take matches a return to the sold lines without changing anything, discountCentsOf
 * prices that match, and apply subtracts both. takeBack, count and asServed all end in apply, so
 * the discount has to be worked out before it, while m_left still shows the earlier state. m_sold,
 * m_left and m_shares use the same index for a line.
 */
#include "invoice_returns.h"

#include "draft_invoice_desk.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// What binary fractions leave of a quantity taken back whole.
constexpr double kNothing = 1e-9;

QString text(const QJsonObject &line, const char *key)
{
    return line.value(QLatin1String(key)).toString();
}

double quantity(const QJsonObject &line)
{
    return line.value(QStringLiteral("quantity")).toDouble();
}

// Rounds instead of truncating: 0.29 * 100 is slightly below 29 in binary, and a plain cast would
// give 28.
qint64 cents(double amount)
{
    return std::llround(amount * 100);
}

// A batch named by the return must equal the sold line's, even when that line names none; a serial
// is compared only when both sides have one.
bool comesFrom(const QJsonObject &returned, const QJsonObject &sold)
{
    const QString batch = text(returned, "batchNumber");
    const QString serial = text(returned, "serialNumber");
    const QString soldSerial = text(sold, "serialNumber");
    return text(sold, "id") == text(returned, "id") && (batch.isEmpty() || text(sold, "batchNumber") == batch)
        && (serial.isEmpty() || soldSerial.isEmpty() || soldSerial == serial);
}

// What the whole of a sold line came to, with the taxes the invoice charged on it.
double soldAmount(const QJsonObject &sold)
{
    std::vector<DraftInvoiceDesk::TaxTerms> taxes;
    for (const QJsonValue tax : sold.value(QStringLiteral("taxes")).toArray())
        taxes.push_back({tax[QStringLiteral("taxPercent")].toDouble(), tax[QStringLiteral("taxIncluded")].toBool()});
    return DraftInvoiceDesk::lineAmounts(sold.value(QStringLiteral("rate")).toDouble(), taxes, 0, quantity(sold)).amount;
}

// The discount a total takes at the percent, as the grand total rounded to cents takes it off.
qint64 discountCents(double total, double percent)
{
    using DraftInvoiceDesk::round2;
    return cents(round2(total - round2(total - (percent / 100) * total)));
}

} // namespace

InvoiceReturns::InvoiceReturns(QString invoiceId, const QJsonObject &invoice)
    : m_invoiceId(std::move(invoiceId)), m_sold(invoice.value(QStringLiteral("items")).toArray())
{
    // Each line's share is what the discount of the lines up to it grew by, so the shares add up to
    // the invoice's discount.
    const double percent = std::abs(invoice.value(QStringLiteral("additionalDiscountPercent")).toDouble());
    // Three lines of 3.33 at 10 percent bring the running discount to 33, 67 and 100 cents, so the
    // shares are 33, 34 and 33; rounding each line alone would add up to 99.
    double upTo = 0;
    qint64 before = 0;
    for (const QJsonValue line : std::as_const(m_sold)) {
        m_left.push_back(quantity(line.toObject()));
        upTo = DraftInvoiceDesk::round2(upTo + soldAmount(line.toObject()));
        const qint64 discount = discountCents(upTo, percent);
        m_shares.push_back(discount - before);
        before = discount;
    }
    m_discountLeft = before;
}

InvoiceReturns InvoiceReturns::asServed(QString invoiceId, const QJsonObject &invoice)
{
    InvoiceReturns returns(std::move(invoiceId), invoice);
    std::vector<double> returned;
    for (const QJsonValue line : std::as_const(returns.m_sold))
        returned.push_back(returnedOf(line.toObject()));
    returns.apply(returned, returns.discountCentsOf(returned));
    return returns;
}

double InvoiceReturns::returnedOf(const QJsonObject &line)
{
    const double sold = quantity(line);
    // A line without the field counts as not returned at all, because the default is the sold
    // quantity. With 5 sold and 3 returnable, 2 came back.
    return std::clamp(sold - line.value(QStringLiteral("returnableQuantity")).toDouble(sold), 0.0, sold);
}

InvoiceReturns::Taking InvoiceReturns::take(const QJsonObject &aReturn) const
{
    Taking taking{std::vector<double>(m_left.size(), 0.0), std::nullopt};
    for (const QJsonValue value : aReturn.value(QStringLiteral("items")).toArray()) {
        const QJsonObject returned = value.toObject();
        double wanted = quantity(returned);
        double available = 0;
        bool sold = false;
        for (size_t i = 0; i < m_left.size(); ++i) {
            if (!comesFrom(returned, m_sold.at(qsizetype(i)).toObject()))
                continue;
            sold = true;
            // m_left does not change here, so what earlier lines of this same return took is
            // subtracted; otherwise two lines for one item could claim the same units.
            const double left = m_left[i] - taking.taken[i];
            available += left;
            // With 2 and 3 left on two sold lines of an item, a return of 4 takes 2 and then 2. A
            // negative quantity takes nothing.
            const double taken = std::clamp(wanted, 0.0, std::max(0.0, left));
            taking.taken[i] += taken;
            wanted -= taken;
        }
        // The first refusal is kept, yet the loop goes on, because count and discountOf use the
        // quantities taken by the later lines too.
        if (taking.refusal || (sold && wanted <= kNothing))
            continue;
        const QString item = text(returned, "id");
        const QString serial = text(returned, "serialNumber");
        if (!sold)
            taking.refusal = QStringLiteral("Item %1 is not on invoice %2").arg(item, m_invoiceId);
        else if (available > kNothing)
            taking.refusal = QStringLiteral("Only %1 of item %2 on invoice %3 is left to return").arg(available).arg(item, m_invoiceId);
        else if (!serial.isEmpty())
            taking.refusal = QStringLiteral("Serial number %1 of invoice %2 has been returned already").arg(serial, m_invoiceId);
        else
            taking.refusal = QStringLiteral("Item %1 of invoice %2 has been returned already").arg(item, m_invoiceId);
    }
    return taking;
}

qint64 InvoiceReturns::discountCentsOf(const std::vector<double> &taken) const
{
    qint64 discount = 0;
    for (size_t i = 0; i < taken.size(); ++i) {
        const double sold = quantity(m_sold.at(qsizetype(i)).toObject());
        if (sold <= 0)
            continue;
        // The share of the line's first units, in whole cents: what the first `units` give back.
        const auto firstUnits = [&](double units) { return std::llround(double(m_shares[i]) * units / sold); };
        // For a share of 100 cents over 3 units returned one at a time, the running values 33, 67
        // and 100 give back 33, 34 and 33.
        const double before = sold - m_left[i];
        discount += firstUnits(before + taken[i]) - firstUnits(before);
    }
    return discount;
}

void InvoiceReturns::apply(const std::vector<double> &taken, qint64 discountCents)
{
    for (size_t i = 0; i < taken.size(); ++i)
        m_left[i] -= taken[i];
    m_discountLeft -= discountCents;
}

std::optional<QString> InvoiceReturns::takeBack(const QJsonObject &aReturn)
{
    const Taking taking = take(aReturn);
    if (taking.refusal)
        return taking.refusal;
    const qint64 sent = cents(aReturn.value(QStringLiteral("grandTotalDiscountValue")).toDouble());
    // With 33 cents given back and 100 left on the invoice, a sent 34 is accepted and 35 refused;
    // with only 33 left, 34 is refused as well.
    const qint64 givesBack = std::min(discountCentsOf(taking.taken), m_discountLeft);
    // A cent over is the client's rounding, never past what is left of the invoice's discount.
    if (sent > std::min(givesBack + 1, m_discountLeft))
        return QStringLiteral("The return's discount of %1 is above the maximum of %2").arg(sent / 100.0, 0, 'f', 2).arg(givesBack / 100.0, 0, 'f', 2);
    // The discount as sent is booked, not the computed one, so a rounding cent also comes off what
    // is left. A negative discount counts as zero.
    apply(taking.taken, std::max<qint64>(0, sent));
    return std::nullopt;
}

void InvoiceReturns::count(const QJsonObject &held)
{
    apply(take(held).taken, std::max<qint64>(0, cents(held.value(QStringLiteral("grandTotalDiscountValue")).toDouble())));
}

double InvoiceReturns::discountOf(const QJsonObject &aReturn) const
{
    return double(std::min(discountCentsOf(take(aReturn).taken), m_discountLeft)) / 100;
}

QJsonArray InvoiceReturns::lines() const
{
    QJsonArray lines;
    for (size_t i = 0; i < m_left.size(); ++i) {
        // A returnableQuantity the line already had is replaced. After 0.3 comes back in three
        // parts of 0.1, the remainder is slightly below zero and is shown as 0.
        QJsonObject line = m_sold.at(qsizetype(i)).toObject();
        // In millionths: what binary fractions leave of a line returned in parts is nothing.
        line.insert(QStringLiteral("returnableQuantity"), std::round(std::max(0.0, m_left[i]) * 1e6) / 1e6);
        lines.append(line);
    }
    return lines;
}
