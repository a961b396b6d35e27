#pragma once

#include "localized_object.h"

#include <QList>
#include <QString>

#include <optional>

// One line of a finished sale or return; id is the item code.
struct POSTransactionItem : LocalizedObject
{
    double priceListRate = 0;
    // Per unit.
    double discountValue = 0;
    double quantity = 0;
    int lineNumber = 0;
    std::optional<QString> serialNumber;
    std::optional<QString> batchNumber;
};

[[nodiscard]] double totalQuantity(const QList<POSTransactionItem> &items);
