#pragma once

#include "pos_v3/models/pos_item.h"

#include <QMap>
#include <QString>

#include <optional>

// One item of a search page with the batch or serial number that the search text named, if any:
// a single entry "batchNumber" or "serialNumber".
struct SearchItemResult
{
    POSItem item;
    std::optional<QMap<QString, QString>> matchedFields;
};
