#pragma once

#include "pos_v3/models/item_tax.h"
#include "pos_v3/models/sales_tax.h"

#include <QList>
#include <QString>

// One of the profile's sales taxes as it applies to a cart line.
struct CartLineTax
{
    QString title;
    double percent = 0;
    // The tax is contained in the line's entered rate.
    bool isIncluded = false;

    // The item's own rate for that tax, when it lists one, replaces the profile's rate.
    [[nodiscard]] static CartLineTax fromSalesTax(const SalesTax &tax, const QList<ItemTax> &itemTaxes)
    {
        const auto own = std::find_if(itemTaxes.cbegin(), itemTaxes.cend(),
                                      [&](const ItemTax &itemTax) { return tax.id && itemTax.id == *tax.id; });
        return {tax.title.value_or(QString()), own != itemTaxes.cend() ? own->rate : tax.rate, tax.isIncluded};
    }
};
