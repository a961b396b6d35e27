#pragma once

#include "localized_object.h"
#include "pos_v3/models/item_drug_info.h"
#include "pos_v3/models/item_tax.h"
#include "pos_v3/models/item_unit_of_measurement.h"

#include <QList>
#include <QStringList>

#include <optional>

// An item of the catalogue; its id is the item code.
class POSItem : public LocalizedObject
{
public:
    using LocalizedObject::LocalizedObject;

    LocalizedObject itemGroup;
    double priceListRate = 0;
    std::optional<QString> imageUrl;
    double maxAllowedDiscountPercent = 0;
    QStringList barcodes;
    QList<ItemTax> taxes;
    QList<POSItem> addons;
    QList<ItemUnitOfMeasurement> uoms;
    QString defaultUOM;
    // The most the cashier may sell in one sale; none when the item has no cap.
    std::optional<double> maxAllowedQtyPerTransaction;
    double quantity = 0;
    bool isBatchRequired = false;
    bool isSerialRequired = false;
    std::optional<ItemDrugInfo> drugInfo;
    QString description;
};
