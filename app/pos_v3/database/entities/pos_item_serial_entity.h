/*
 * Describes a serial number row: the item it belongs to, the batch if there is one, and a status.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A serial number of an item.
struct POSItemSerialEntity
{
    QString serialNumber;
    QString itemCode;
    std::optional<QString> batchNumber;
    // Required text here, while POSItemView::status is optional, so code moving a status from the
    // view to this struct has to handle the empty case.
    QString status;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSItemSerialEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("serialNumber", &POSItemSerialEntity::serialNumber),
            column("itemCode", &POSItemSerialEntity::itemCode),
            column("batchNumber", &POSItemSerialEntity::batchNumber),
            column("status", &POSItemSerialEntity::status),
            column("dbId", &POSItemSerialEntity::dbId),
            column("lastUpdateLocal", &POSItemSerialEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSItemSerialEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
