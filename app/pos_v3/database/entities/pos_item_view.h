/*
 * Describes a flattened row of the item view for reading, with columns() as its mapping; it names
 * no key columns, unlike the table entities.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>

#include <optional>
#include <tuple>

// A row of the item view: an item joined with each of its batches, serials, barcodes and active ingredients.
struct POSItemView
{
    // Not unique across rows: an item joined with 2 batches and 3 barcodes gives 2 x 3 = 6 rows
    // with the same id.
    QString id;
    QString title;
    double quantity = 0.0;
    QString description;
    // Optional because an item without a batch has nothing to put here.
    std::optional<QString> batchNumber;
    QString itemGroupId;
    std::optional<QString> serialNumber;
    std::optional<QString> drugActiveIngredient;
    std::optional<QString> status;
    std::optional<QString> expiryDate;
    std::optional<QString> barcode;

    static constexpr const char *tableName = "POSItemView";
    static auto columns()
    {
        return std::make_tuple(
            column("id", &POSItemView::id),
            column("title", &POSItemView::title),
            column("quantity", &POSItemView::quantity),
            column("description", &POSItemView::description),
            column("batchNumber", &POSItemView::batchNumber),
            column("itemGroupId", &POSItemView::itemGroupId),
            column("serialNumber", &POSItemView::serialNumber),
            column("drugActiveIngredient", &POSItemView::drugActiveIngredient),
            column("status", &POSItemView::status),
            column("expiryDate", &POSItemView::expiryDate),
            column("barcode", &POSItemView::barcode));
    }
};
