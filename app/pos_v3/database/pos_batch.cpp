/*
 * Turns a stored batch row into the cart's POSBatch value.
 */
#include "pos_batch.h"

POSBatch toDomainModel(const POSItemBatchEntity &row)
{
    // Filled by position: the order must follow POSBatch's members, and swapping the two dates
    // would still compile.
    return POSBatch{row.batchId, row.productionDate, row.expiryDate, row.itemCode, row.batchQty};
}
