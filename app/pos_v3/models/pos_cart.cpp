/*
 * Keeps a cart's lines and works out its money figures, passing the lines' own changes on through
 * its changed signal. Lines that are newly held, from the constructor, addCartLine or
 * replaceLines, go through watch, which makes that connection. The discount is taken from total()
 * and the grand total from both; nothing is cached, so a reader gets current figures whenever it
 * asks again after changed.
 */
#include "pos_cart.h"

#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/cart_lines_extensions.h"

POSCart::POSCart(QList<CartLinePtr> lines, double discountPercent, std::optional<double> discountValue, QObject *parent)
    : QObject(parent), m_lines(std::move(lines)), m_discountPercent(discountPercent), m_cartDiscountValue(discountValue)
{
    for (const CartLinePtr &line : m_lines)
        watch(line);
}

// UniqueConnection keeps a line or addon that is watched twice from raising changed twice.
void POSCart::watch(const CartLinePtr &line)
{
    connect(line.get(), &CartLine::changed, this, &POSCart::changed, Qt::UniqueConnection);
    for (const CartLinePtr &addon : line->addonLines)
        connect(addon.get(), &CartLine::changed, this, &POSCart::changed, Qt::UniqueConnection);
}

void POSCart::setDiscountPercent(double percent)
{
    if (m_discountPercent == percent)
        return;
    m_discountPercent = percent;
    emit changed();
}

// Emits without comparing, unlike setDiscountPercent, because two std::function values cannot be
// compared.
void POSCart::setDiscountRule(DiscountRule rule)
{
    m_discountRule = std::move(rule);
    emit changed();
}

void POSCart::setServerTotals(ServerTotals totals)
{
    m_serverTotals = totals;
    emit changed();
}

// Looks at the last line alone: plain items A, A, B, A end as three lines, not two.
bool POSCart::shouldAddItemToSameLine(const CartLine &line) const
{
    return !m_lines.isEmpty() && m_lines.last()->id == line.id && !line.isSerialRequired && !line.isBatchRequired;
}

void POSCart::addCartLine(const CartLinePtr &line)
{
    if (shouldAddItemToSameLine(*line)) {
        m_lines.last()->increaseQuantity();
        return;
    }
    m_lines << line;
    watch(line);
    emit linesChanged();
    emit changed();
}

void POSCart::removeLine(const CartLinePtr &line)
{
    const qsizetype index = m_lines.indexOf(line);
    if (index >= 0)
        removeLineAt(int(index));
}

void POSCart::removeLineAt(int index)
{
    // takeAt needs an index within the list; removeLine checks this before it calls here.
    const CartLinePtr line = m_lines.takeAt(index);
    disconnect(line.get(), nullptr, this, nullptr);
    emit linesChanged();
    emit changed();
}

void POSCart::replaceLines(QList<CartLinePtr> lines)
{
    // The old lines are disconnected before the new ones are watched, so a line found in both
    // lists ends up connected.
    for (const CartLinePtr &line : std::as_const(m_lines))
        disconnect(line.get(), nullptr, this, nullptr);
    m_lines = std::move(lines);
    for (const CartLinePtr &line : std::as_const(m_lines))
        watch(line);
    emit linesChanged();
    emit changed();
}

double POSCart::netTotal() const
{
    return m_serverTotals.netTotal ? *m_serverTotals.netTotal : CartLinesExtensions::netTotal(m_lines);
}

double POSCart::totalTaxes() const
{
    return m_serverTotals.totalTaxes ? *m_serverTotals.totalTaxes : CartLinesExtensions::totalTaxes(m_lines);
}

double POSCart::total() const
{
    return m_serverTotals.total ? *m_serverTotals.total : CartLinesExtensions::total(m_lines);
}

double POSCart::enteredDiscount() const
{
    if (m_discountRule)
        return m_discountRule(m_lines);
    if (m_cartDiscountValue && *m_cartDiscountValue > 0)
        return *m_cartDiscountValue;
    return (m_discountPercent / 100) * total();
}

double POSCart::discountValue() const
{
    // What the rounded grand total takes off, so total − discount = grand total to the cent.
    return round2(total() - localGrandTotal());
}

double POSCart::localGrandTotal() const
{
    // With a total of 99.99 and 10 percent, 9.999 comes off and 89.991 rounds to 89.99;
    // discountValue then gives 10.00, not 9.999.
    return round2(total() - enteredDiscount());
}

double POSCart::grandTotal() const
{
    return m_serverTotals.grandTotal ? round2(*m_serverTotals.grandTotal) : localGrandTotal();
}

double POSCart::cartLinesTotalQty() const
{
    return CartLinesExtensions::totalQuantity(m_lines);
}

int POSCart::cartLinesCountDistinct() const
{
    return CartLinesExtensions::carLinesDistinct(m_lines);
}
