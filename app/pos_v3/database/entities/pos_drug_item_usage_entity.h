/*
 * Maps one usage of a drug item to a table row, so an item with several usages has several rows
 * under one itemCode.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A usage of a drug item.
struct POSDrugItemUsageEntity
{
    QString itemCode;
    QString usage;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSDrugItemUsageEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("itemCode", &POSDrugItemUsageEntity::itemCode),
            column("usage", &POSDrugItemUsageEntity::usage),
            column("dbId", &POSDrugItemUsageEntity::dbId),
            column("lastUpdateLocal", &POSDrugItemUsageEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSDrugItemUsageEntity::lastUpdateServer));
    }
    // Keyed by dbId, unlike the item ingredient link, so the item and usage pair is not held
    // unique by this key.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
