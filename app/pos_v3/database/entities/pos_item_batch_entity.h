/*
 * Describes a batch row: the item it belongs to, its optional dates and its quantity, mapped to
 * columns by name.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A batch of an item with its stock quantity.
struct POSItemBatchEntity
{
    QString batchId;
    QString itemCode;
    // Kept as text, so it needs parsing before date arithmetic; string comparison gives date order
    // only for a fixed-width, year-first format.
    std::optional<QString> productionDate;
    std::optional<QString> expiryDate;
    // The initialiser matters: without it a default-constructed batch would hold an indeterminate
    // number.
    double batchQty = 0.0;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSItemBatchEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("batchId", &POSItemBatchEntity::batchId),
            column("itemCode", &POSItemBatchEntity::itemCode),
            column("productionDate", &POSItemBatchEntity::productionDate),
            column("expiryDate", &POSItemBatchEntity::expiryDate),
            column("batchQty", &POSItemBatchEntity::batchQty),
            column("dbId", &POSItemBatchEntity::dbId),
            column("lastUpdateLocal", &POSItemBatchEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSItemBatchEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
