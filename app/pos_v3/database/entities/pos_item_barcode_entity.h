/*
 * Describes a row linking one barcode to an item code, with its column mapping and its key.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A barcode of an item.
struct POSItemBarcodeEntity
{
    QString barcode;
    QString itemCode;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSItemBarcodeEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("barcode", &POSItemBarcodeEntity::barcode),
            column("itemCode", &POSItemBarcodeEntity::itemCode),
            column("dbId", &POSItemBarcodeEntity::dbId),
            column("lastUpdateLocal", &POSItemBarcodeEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSItemBarcodeEntity::lastUpdateServer));
    }
    // The key does not cover barcode, so it alone does not stop the same barcode from standing on
    // two rows with different dbId values.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
