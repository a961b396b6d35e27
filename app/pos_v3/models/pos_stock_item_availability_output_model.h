/*
 * Describes item stock twice: as JSON models that nest warehouse quantities inside items, and as
 * flat domain structs that carry a single quantity each.
 */
#pragma once

#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/json_writer.h"

#include <QList>
#include <QString>

struct POSStockItem
{
    QString itemCode;
    double qty = 0;
};

struct WarehouseStock
{
    QString warehouse;
    double qty = 0;
};

struct WarehouseStockOutputModel
{
    QString warehouse;
    double qty = 0;

    [[nodiscard]] static WarehouseStockOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    // Carries the warehouse and quantity but not the item code, so the caller must remember which
    // item it belongs to.
    [[nodiscard]] WarehouseStock toDomainModel() const { return {warehouse, qty}; }
};

struct POSStockItemOutputModel
{
    QString itemCode;
    double qty = 0;
    QList<WarehouseStockOutputModel> warehouseStock;

    [[nodiscard]] static POSStockItemOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    // Drops warehouseStock: the domain item keeps only its own qty, and the warehouses have to be
    // converted one by one.
    [[nodiscard]] POSStockItem toDomainModel() const { return {itemCode, qty}; }
};

// The stock of the items asked for, in the profile's warehouse or in the others.
struct POSStockItemAvailabilityOutputModel
{
    QList<POSStockItemOutputModel> items;

    [[nodiscard]] static POSStockItemAvailabilityOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};
