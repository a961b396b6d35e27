#pragma once

#include "pos_v3/database/entities/pos_item_batch_entity.h"

#include <QString>

#include <optional>

// A batch of an item as the cart sees it; dates stay the texts the master data delivered.
struct POSBatch
{
    QString batchId;
    std::optional<QString> productionDate;
    std::optional<QString> expiryDate;
    QString itemCode;
    double batchQty = 0;

    friend bool operator==(const POSBatch &, const POSBatch &) = default;
};

[[nodiscard]] POSBatch toDomainModel(const POSItemBatchEntity &row);
