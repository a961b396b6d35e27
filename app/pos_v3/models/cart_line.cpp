/*
 * Builds cart lines from items or existing lines and derives their money amounts on demand,
 * caching none of them. Both fromItem() overloads make the add-on lines first and hand everything
 * to build(); from then on the setters change the entered values and emit changed(), so bound
 * properties are read again. Net and tax amounts start from netRate(), the entered rate with its
 * included taxes taken out, and are rounded to cents per line and per tax. Writing public fields
 * such as lineTaxes or returnedBefore alters the same amounts but emits nothing.
 */
#include "cart_line.h"

#include "pos_v3/models/as_fixed_str.h"

#include <algorithm>
#include <numeric>

namespace {

// The 0.0 is maxReturnQuantity, which build() also takes as the entered quantity: add-on lines
// start at 0, where an absent value would start them at 1.
const CartLine::Options kAddonOptions{std::nullopt, std::nullopt, 0.0, std::nullopt, {}};

} // namespace

// Only the POSItem part is copied, so a line made from another CartLine starts again at the list
// price and default unit, without the other's entered values.
CartLine::CartLine(const POSItem &item)
    : POSItem(item), m_enteredRate(item.priceListRate), m_priceRate(item.priceListRate), m_selectedUOM(item.defaultUOM)
{
}

CartLinePtr CartLine::fromItem(QList<CartLineTax> lineTaxes, const LocalizedObject &currency, const POSItem &item,
                               int lineNumber, Options options)
{
    QList<CartLinePtr> addonLines;
    for (const POSItem &addon : item.addons)
        addonLines << fromItem({}, currency, addon, 0, kAddonOptions);
    return build(std::move(lineTaxes), currency, item, lineNumber, std::move(options), std::move(addonLines));
}

CartLinePtr CartLine::fromItem(QList<CartLineTax> lineTaxes, const LocalizedObject &currency, const CartLine &line,
                               int lineNumber, Options options)
{
    // Each *addon is a CartLine, so this overload calls itself and follows addonLines rather than
    // the item's addons list.
    QList<CartLinePtr> addonLines;
    for (const CartLinePtr &addon : line.addonLines)
        addonLines << fromItem({}, currency, *addon, 0, kAddonOptions);
    return build(std::move(lineTaxes), currency, line, lineNumber, std::move(options), std::move(addonLines));
}

CartLinePtr CartLine::build(QList<CartLineTax> lineTaxes, const LocalizedObject &currency, const POSItem &item,
                            int lineNumber, Options options, QList<CartLinePtr> addonLines)
{
    auto line = std::make_shared<CartLine>(item);
    line->m_enteredQuantity = options.maxReturnQuantity.value_or(1);
    line->lineTaxes = std::move(lineTaxes);
    line->currency = currency;
    line->lineNumber = lineNumber;
    line->batchNumber = std::move(options.batchCode);
    line->expiryDate = std::move(options.expiryDate);
    line->maxReturnQuantity = options.maxReturnQuantity;
    line->serialNumber = std::move(options.serialNumber);
    // Replaces the units copied in with the item; with default options the list ends up empty and
    // unitFactor() answers 1.
    line->uoms = std::move(options.uoms);
    line->addonLines = std::move(addonLines);
    return line;
}

void CartLine::set(double &field, double value)
{
    // Writing back the value already held emits nothing, so a two-way binding does not start
    // another round of updates.
    if (field == value)
        return;
    field = value;
    emit changed();
}

void CartLine::setEnteredQuantity(double quantity)
{
    set(m_enteredQuantity, quantity);
}

void CartLine::setEnteredDiscountValue(double value)
{
    set(m_enteredDiscountValue, value);
}

void CartLine::setEnteredRate(double rate)
{
    set(m_enteredRate, rate);
}

void CartLine::setPriceRate(double rate)
{
    set(m_priceRate, rate);
}

void CartLine::setSelectedUOM(const QString &unit)
{
    if (m_selectedUOM == unit)
        return;
    m_selectedUOM = unit;
    emit changed();
}

double CartLine::taxPercent() const
{
    return std::accumulate(lineTaxes.cbegin(), lineTaxes.cend(), 0.0,
                           [](double sum, const CartLineTax &tax) { return sum + tax.percent; });
}

double CartLine::taxesPercentIncluded() const
{
    return std::accumulate(lineTaxes.cbegin(), lineTaxes.cend(), 0.0,
                           [](double sum, const CartLineTax &tax) { return tax.isIncluded ? sum + tax.percent : sum; });
}

double CartLine::netRate() const
{
    // A rate of 115 with 15% included gives 115 / 1.15 = 100. A further 10% tax that is not
    // included leaves this at 100 and only raises taxValue(), to 25.
    return m_enteredRate / (1 + taxesPercentIncluded() / 100);
}

double CartLine::taxValue() const
{
    return (taxPercent() / 100) * netRate();
}

double CartLine::lineTaxValue() const
{
    return std::accumulate(lineTaxes.cbegin(), lineTaxes.cend(), 0.0,
                           [this](double sum, const CartLineTax &tax) { return sum + lineTaxOf(tax); });
}

double CartLine::netOf(double quantity) const
{
    return round2(quantity * netRate());
}

double CartLine::taxOf(const CartLineTax &tax, double quantity) const
{
    // Each tax of each line in cents, so the lines, the tax totals and the total add up.
    return round2(quantity * (tax.percent / 100) * netRate());
}

double CartLine::lineTaxOf(const CartLineTax &tax) const
{
    // The difference of two rounded running totals, so partial returns add up to the whole. At a
    // net rate of 3.33 and 10% tax, three units returned one by one give 0.33, 0.34 and 0.33,
    // together 1.00; rounding each unit alone would give 0.99. The outer round2() clears the
    // binary residue of the subtraction.
    return round2(taxOf(tax, returnedBefore + m_enteredQuantity) - taxOf(tax, returnedBefore));
}

double CartLine::lineNet() const
{
    return round2(netOf(returnedBefore + m_enteredQuantity) - netOf(returnedBefore));
}

double CartLine::lineTaxedTotal() const
{
    return round2(lineNet() + lineTaxValue());
}

double CartLine::taxedTotalOf(double quantity) const
{
    // Counts from the first unit and ignores returnedBefore, unlike lineTaxedTotal(); the two
    // agree when returnedBefore is 0 and quantity is the entered one.
    double taxed = netOf(quantity);
    for (const CartLineTax &tax : lineTaxes)
        taxed += taxOf(tax, quantity);
    return round2(taxed);
}

double CartLine::lineTotal() const
{
    // Uses the rate as entered: included taxes are in it, other taxes are not, and the entered
    // discount is not taken off.
    return round2(m_enteredRate * m_enteredQuantity);
}

double CartLine::lineDiscountValue() const
{
    return round2(m_enteredQuantity * m_enteredDiscountValue);
}

// A discount of 5 on a price rate of 20 gives 25, unrounded. A price of zero or less answers 0
// instead of being divided by.
double CartLine::enteredDiscountPercent() const
{
    // Against the price of the line's own unit: a box's discount is a share of the box's price.
    if (m_enteredDiscountValue == 0 || m_priceRate <= 0)
        return 0;
    return m_enteredDiscountValue / m_priceRate * 100;
}

double CartLine::unitFactor() const
{
    // The first unit with the selected name wins; a factor of zero or less counts as 1, so callers
    // can divide by the result.
    const auto unit = std::find_if(uoms.cbegin(), uoms.cend(),
                                   [this](const ItemUnitOfMeasurement &candidate) { return candidate.uom == m_selectedUOM; });
    return unit == uoms.cend() || unit->conversionFactor <= 0 ? 1.0 : unit->conversionFactor;
}

QString CartLine::toString() const
{
    QStringList addons;
    for (const CartLinePtr &addon : addonLines)
        addons << addon->toString();
    // The multi-argument arg() fills all places in one pass, so a percent sign and digit inside an
    // id or an add-on's text is not taken for a placeholder.
    return QStringLiteral("POSTableItem{currency: %1, maxReturnQuantity: %2, enteredQuantity: %3, enteredDiscountValue: %4, "
                          "enteredRate: %5, lineNumber: %6, addons: [%7]}")
        .arg(currency.id.value_or(QStringLiteral("null")),
             maxReturnQuantity ? QString::number(*maxReturnQuantity) : QStringLiteral("null"),
             QString::number(m_enteredQuantity), QString::number(m_enteredDiscountValue), QString::number(m_enteredRate),
             QString::number(lineNumber), addons.join(QStringLiteral(", ")));
}
