/*
 * Describes a catalogue item row with its group, price, stock and sales limits; unlike the batch,
 * barcode and price rows it is identified by its item code.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A catalogue item of the profile.
struct POSItemEntity
{
    QString itemCode;
    QString itemTitle;
    QString itemGroupId;
    bool isBatchRequired = false;
    bool isSerialRequired = false;
    std::optional<QString> attributes;
    std::optional<QString> parentItemCode;
    // An empty optional differs from 0.0, and testing the optional as a bool tells whether a limit
    // is present, not whether it is above zero.
    std::optional<double> maxAllowedQuantityForSales;
    double maxAllowedDiscountPercent = 0.0;
    double priceListRate = 0.0;
    double quantity = 0.0;
    QString defaultUOM;
    QString description;
    std::optional<QString> imageUrl;

    static constexpr const char *tableName = "POSItemEntity";
    // A member left out of this tuple still compiles but is not part of the mapping, so a new
    // member needs a line here too.
    static auto columns()
    {
        return std::make_tuple(
            column("itemCode", &POSItemEntity::itemCode),
            column("itemTitle", &POSItemEntity::itemTitle),
            column("itemGroupId", &POSItemEntity::itemGroupId),
            column("isBatchRequired", &POSItemEntity::isBatchRequired),
            column("isSerialRequired", &POSItemEntity::isSerialRequired),
            column("attributes", &POSItemEntity::attributes),
            column("parentItemCode", &POSItemEntity::parentItemCode),
            column("maxAllowedQuantityForSales", &POSItemEntity::maxAllowedQuantityForSales),
            column("maxAllowedDiscountPercent", &POSItemEntity::maxAllowedDiscountPercent),
            column("priceListRate", &POSItemEntity::priceListRate),
            column("quantity", &POSItemEntity::quantity),
            column("defaultUOM", &POSItemEntity::defaultUOM),
            column("description", &POSItemEntity::description),
            column("imageUrl", &POSItemEntity::imageUrl));
    }
    // There is no dbId here, so two objects with the same itemCode stand for the same row.
    static QStringList keyColumns() { return {QStringLiteral("itemCode")}; }
};
