#include "pos_transaction_item.h"

#include <numeric>

double totalQuantity(const QList<POSTransactionItem> &items)
{
    return std::accumulate(items.cbegin(), items.cend(), 0.0,
                           [](double sum, const POSTransactionItem &item) { return sum + item.quantity; });
}
