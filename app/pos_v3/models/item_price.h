#pragma once

#include <QString>

#include <optional>

// One price of an item in a price list and currency, optionally for a batch and a unit.
struct ItemPrice
{
    QString id;
    QString itemCode;
    std::optional<QString> batchNumber;
    std::optional<QString> uom;
    QString currency;
    double priceListRate = 0;
    QString priceList;

    friend bool operator==(const ItemPrice &, const ItemPrice &) = default;
};
