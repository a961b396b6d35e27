/*
 * Converts the stock answer between JSON and structs, level by level: the answer holds items, and
 * each item holds its stock per warehouse. Each level reads and writes its own keys and leaves the
 * nested list to the type below.
 */
#include "pos_v3/models/pos_stock_item_availability_output_model.h"

WarehouseStockOutputModel WarehouseStockOutputModel::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("warehouse")), json.number(QStringLiteral("qty"))};
}

POSStockItemOutputModel POSStockItemOutputModel::fromJson(const JsonReader &json)
{
    // The braces fill the members in declaration order, so reordering the struct means reordering
    // these reads.
    return {json.text(QStringLiteral("itemCode")), json.number(QStringLiteral("qty")),
            json.list(QStringLiteral("warehouseStock"), WarehouseStockOutputModel::fromJson)};
}

POSStockItemAvailabilityOutputModel POSStockItemAvailabilityOutputModel::fromJson(const JsonReader &json)
{
    return {json.list(QStringLiteral("items"), POSStockItemOutputModel::fromJson)};
}

JsonWriter WarehouseStockOutputModel::toJson() const
{
    return JsonWriter().text(QStringLiteral("warehouse"), warehouse).number(QStringLiteral("qty"), qty);
}

JsonWriter POSStockItemOutputModel::toJson() const
{
    // The keys match those in fromJson; change both together or written stock can no longer be
    // read back.
    return JsonWriter()
        .text(QStringLiteral("itemCode"), itemCode)
        .number(QStringLiteral("qty"), qty)
        .list(QStringLiteral("warehouseStock"), warehouseStock);
}

JsonWriter POSStockItemAvailabilityOutputModel::toJson() const
{
    return JsonWriter().list(QStringLiteral("items"), items);
}
