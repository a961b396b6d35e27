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
    // The price of the chosen unit and the discount that brings it to the rate charged: a reader
    // that takes one from the other gets exactly what the cashier took.
    item.priceListRate = line.priceRate();
    item.discountValue = line.priceRate() - line.enteredRate();
    item.quantity = line.enteredQuantity();
    item.lineNumber = line.lineNumber;
    item.serialNumber = line.serialNumber;
    item.batchNumber = line.batchNumber;
    return item.inDefaultUnit(line.unitFactor());
}
