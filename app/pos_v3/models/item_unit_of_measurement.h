#pragma once

#include <QString>

// A unit an item is sold in: a quantity in this unit times the factor gives default units.
struct ItemUnitOfMeasurement
{
    QString itemCode;
    QString uom;
    double conversionFactor = 1;

    friend bool operator==(const ItemUnitOfMeasurement &, const ItemUnitOfMeasurement &) = default;
};
