#pragma once

#include "pos_v3/database/pos_batch.h"
#include "pos_v3/database/pos_database.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class POSItemBatchDAO;
class POSItemSerialDAO;

// The item master data of the open profile: here the batch choices of an item for the cart.
class POSItemRepository
{
public:
    explicit POSItemRepository(std::shared_ptr<POSDatabase> database);

    // The item's unexpired batches whose id contains the text; an empty text gives all of them.
    QCoro::Task<std::vector<POSBatch>> getBatchesByItemCode(QString itemCode, QString batchText);
    // The batch that an active serial of the item points to, or none.
    QCoro::Task<std::optional<POSBatch>> getBatchWithSpecificSerial(QString itemCode, QString serialNumber);

private:
    std::shared_ptr<POSDatabase> m_database;
    POSItemBatchDAO &m_itemBatchDAO;
    POSItemSerialDAO &m_itemSerialDAO;
};
