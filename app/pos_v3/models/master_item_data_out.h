#pragma once

#include "pos_v3/models/item_price.h"
#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/json_writer.h"
#include "pos_v3/models/pos_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct ItemTaxOut
{
    QString id;
    double rate = 0;

    [[nodiscard]] static ItemTaxOut fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    [[nodiscard]] ItemTax toDomainModel(const QString &itemCode) const { return {id, rate, itemCode}; }
};

struct ItemUOMOut
{
    QString id;
    double conversionFactor = 0;

    [[nodiscard]] static ItemUOMOut fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    // The braces fill the record by position: the item code comes first here but last in ItemTax.
    // Code and id are both QString, so swapping them would still compile.
    [[nodiscard]] ItemUnitOfMeasurement toDomainModel(const QString &itemCode) const { return {itemCode, id, conversionFactor}; }
};

// The pharmacy details of a page item; the domain record has the same fields.
struct ItemDrugInfoOut
{
    ItemDrugInfo info;

    [[nodiscard]] static ItemDrugInfoOut fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    [[nodiscard]] ItemDrugInfo toDomainModel() const { return info; }
};

// An item of a master-data page.
struct ItemOut
{
    QString id;
    QString title;
    double quantity = 0;
    double priceListRate = 0;
    double maxAllowedDiscountPercent = 0;
    LocalizedObject itemGroup;
    QStringList barcodes;
    QList<ItemTaxOut> taxes;
    std::optional<QString> imageUrl;
    QString uom;
    bool hasBatchNumber = false;
    bool hasSerialNumber = false;
    double maxAllowedQtyPerTransaction = 0;
    QList<ItemUOMOut> uoms;
    QString description;
    std::optional<ItemDrugInfoOut> drugInfo;

    [[nodiscard]] static ItemOut fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    [[nodiscard]] POSItem toDomainModel() const;
};

// One page of the item download.
struct MasterItemDataOut
{
    std::optional<QString> nextPage;
    qint64 numLeft = 0;
    QList<ItemOut> items;

    [[nodiscard]] static MasterItemDataOut fromJson(const JsonReader &json);
};

struct ItemPriceOut
{
    ItemPrice price;

    [[nodiscard]] static ItemPriceOut fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    [[nodiscard]] ItemPrice toDomainModel() const { return price; }
};

// One page of the item-price download.
struct MasterItemPriceOut
{
    std::optional<QString> nextPage;
    qint64 numLeft = 0;
    QList<ItemPriceOut> itemPrices;

    [[nodiscard]] static MasterItemPriceOut fromJson(const JsonReader &json);
};
