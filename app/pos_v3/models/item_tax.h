#pragma once

#include <QString>

// An item's own rate for one of the profile's sales taxes, in percent.
struct ItemTax
{
    QString id;
    double rate = 0;
    QString itemCode;

    friend bool operator==(const ItemTax &, const ItemTax &) = default;
};
