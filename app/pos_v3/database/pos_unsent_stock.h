#pragma once

#include "pos_v3/database/entities/pos_item_batch_entity.h"
#include "pos_v3/database/entities/pos_item_entity.h"
#include "pos_v3/database/entities/pos_item_serial_entity.h"

#include <vector>

class SqlConnection;

// What the sales and returns not yet sent did to the stock, laid over the stock the service sends:
// its master data cannot know them yet, so a download written over the store keeps a serial sold
// offline sold, and an item's and a batch's quantity less what was sold since. Each runs on the
// database worker, inside the transaction that writes the rows.
namespace POSUnsentStock {

void keepIn(SqlConnection &connection, std::vector<POSItemEntity> &items);
void keepIn(SqlConnection &connection, std::vector<POSItemBatchEntity> &batches);
void keepIn(SqlConnection &connection, std::vector<POSItemSerialEntity> &serials);

} // namespace POSUnsentStock
