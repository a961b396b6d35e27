#include "pos_transaction_item.h"

#include "pos_v3/models/cart_line.h"

#include <numeric>
#include <stdexcept>

double totalQuantity(const QList<POSTransactionItem> &items)
{
    return std::accumulate(items.cbegin(), items.cend(), 0.0,
                           [](double sum, const POSTransactionItem &item) { return sum + item.quantity; });
}

POSTransactionItem POSTransactionItem::inDefaultUnit(double conversionFactor) const
{
    if (conversionFactor <= 0)
        throw std::invalid_argument("A unit's conversion factor must be above 0");
    POSTransactionItem line = *this;
    line.quantity = quantity * conversionFactor;
    line.priceListRate = priceListRate / conversionFactor;
    line.discountValue = discountValue / conversionFactor;
    return line;
}

POSTransactionItem POSTransactionItem::fromTableItem(const CartLine &line)
{
    if (!line.id || !line.title)
        throw std::invalid_argument("A sold line needs the item's id and title");
    POSTransactionItem item;
    item.id = line.id;
    item.title = line.title;
    item.priceListRate = line.enteredRate();
    item.discountValue = line.enteredDiscountValue();
    item.quantity = line.enteredQuantity();
    item.lineNumber = line.lineNumber;
    item.serialNumber = line.serialNumber;
    item.batchNumber = line.batchNumber;
    const auto unit = std::find_if(line.uoms.cbegin(), line.uoms.cend(),
                                   [&](const ItemUnitOfMeasurement &candidate) { return candidate.uom == line.selectedUOM(); });
    // The default unit, or a unit the line does not list, counts as one default unit.
    return unit == line.uoms.cend() || line.selectedUOM() == line.defaultUOM ? item : item.inDefaultUnit(unit->conversionFactor);
}
