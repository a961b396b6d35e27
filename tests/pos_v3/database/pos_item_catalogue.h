/*
 * Builds one in-memory item from a code, title, group, quantity and optional barcodes and fills
 * the other basics with fixed values, leaving taxes, units and drug details for the caller to add.
 */
#pragma once

#include "pos_v3/models/pos_item.h"

#include <QStringList>

// Small item records for the item store's tests.
inline POSItem catalogueItem(const QString &code, const QString &title, const QString &group, double quantity,
                             QStringList barcodes = {})
{
    POSItem item(code, title);
    item.itemGroup = LocalizedObject(group, group + QStringLiteral(" title"));
    item.quantity = quantity;
    item.priceListRate = 12.5;
    item.defaultUOM = QStringLiteral("Box");
    item.description = title + QStringLiteral(" description");
    item.barcodes = std::move(barcodes);
    return item;
}
