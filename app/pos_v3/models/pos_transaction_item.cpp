#include "pos_transaction_item.h"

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
