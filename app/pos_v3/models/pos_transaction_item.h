#pragma once

#include "localized_object.h"

#include <QList>
#include <QString>

#include <optional>

class CartLine;

// One line of a finished sale or return; id is the item code. The store keeps no unit, so
// quantity, rate and discount are per the item's default unit.
struct POSTransactionItem : LocalizedObject
{
    // The price before the line discount; less `discountValue` it is the rate the line was sold at.
    double priceListRate = 0;
    // Per unit; negative when the rate charged was above the price.
    double discountValue = 0;
    double quantity = 0;
    int lineNumber = 0;
    std::optional<QString> serialNumber;
    std::optional<QString> batchNumber;

    // This line, sold in a unit holding `conversionFactor` default units, restated in the default unit:
    // the money of the line and the stock it takes stay the same.
    [[nodiscard]] POSTransactionItem inDefaultUnit(double conversionFactor) const;

    // The line as sold, restated in the item's default unit. Throws std::invalid_argument for a line
    // without id or title.
    [[nodiscard]] static POSTransactionItem fromTableItem(const CartLine &line);
};

[[nodiscard]] double totalQuantity(const QList<POSTransactionItem> &items);
