/*
 * Describes a unit in which an item can be counted, with the factor that converts it, as a mapped
 * row.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A unit of an item with its conversion factor.
struct POSItemUnitOfMeasurementEntity
{
    QString itemCode;
    QString unitOfMeasurement;
    // The default is not a neutral factor: with 0.0 a quantity of 5 multiplied by it gives 0,
    // where 1.0 would give 5, so set it before converting.
    double conversionFactor = 0.0;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSItemUnitOfMeasurementEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("itemCode", &POSItemUnitOfMeasurementEntity::itemCode),
            column("unitOfMeasurement", &POSItemUnitOfMeasurementEntity::unitOfMeasurement),
            column("conversionFactor", &POSItemUnitOfMeasurementEntity::conversionFactor),
            column("dbId", &POSItemUnitOfMeasurementEntity::dbId),
            column("lastUpdateLocal", &POSItemUnitOfMeasurementEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSItemUnitOfMeasurementEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
