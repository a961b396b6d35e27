/*
 * Adds up quantities and amounts over cart lines, with one shared fold, sum(), doing the walking.
 * Money totals take the lines and their flattened add-on lines as two separate sums, while
 * quantity totals count add-ons together with the line that holds them. An empty list gives 0
 * throughout.
 */
#include "cart_lines_extensions.h"

#include "pos_v3/models/as_fixed_str.h"

#include <QSet>

namespace CartLinesExtensions {

namespace {

// Dereferences each pointer unchecked, so the lists must not hold null lines.
template<typename Amount>
double sum(const QList<CartLinePtr> &lines, Amount amount)
{
    double result = 0;
    for (const CartLinePtr &line : lines)
        result += amount(*line);
    return result;
}

double quantityWithAddons(const CartLine &line)
{
    return line.enteredQuantity() + sum(line.addonLines, [](const CartLine &addon) { return addon.enteredQuantity(); });
}

} // namespace

QList<CartLinePtr> addons(const QList<CartLinePtr> &lines)
{
    QList<CartLinePtr> result;
    for (const CartLinePtr &line : lines)
        result << line->addonLines;
    return result;
}

double netTotal(const QList<CartLinePtr> &lines)
{
    const auto lineNet = [](const CartLine &line) { return line.lineNet(); };
    return round2(sum(lines, lineNet) + sum(addons(lines), lineNet));
}

double totalTaxes(const QList<CartLinePtr> &lines)
{
    const auto lineTaxValue = [](const CartLine &line) { return line.lineTaxValue(); };
    // The summands are already in cents per tax, so this rounding only clears binary residue and
    // total() matches the amounts shown per line.
    return round2(sum(lines, lineTaxValue) + sum(addons(lines), lineTaxValue));
}

double total(const QList<CartLinePtr> &lines)
{
    return round2(netTotal(lines) + totalTaxes(lines));
}

double totalItemQty(const QList<CartLinePtr> &lines, const QString &itemId)
{
    // The id is compared with the parent line only: add-ons count under their parent's item,
    // whatever their own id. Quantities are as entered, not converted by unitFactor().
    return sum(lines, [&](const CartLine &line) { return line.id == itemId ? quantityWithAddons(line) : 0.0; });
}

double totalItemQtyWithoutLine(const QList<CartLinePtr> &lines, const CartLine &line)
{
    // The line is left out by address, so another line of the same item still counts.
    return sum(lines, [&](const CartLine &other) { return &other != &line && other.id == line.id ? quantityWithAddons(other) : 0.0; });
}

double totalQuantity(const QList<CartLinePtr> &lines)
{
    return sum(lines, quantityWithAddons);
}

int carLinesDistinct(const QList<CartLinePtr> &lines)
{
    QSet<QString> ids;
    // Lines without an id share the empty string and count as one item together; add-on lines are
    // not looked at.
    for (const CartLinePtr &line : lines)
        ids.insert(line->id.value_or(QString()));
    return int(ids.size());
}

} // namespace CartLinesExtensions
