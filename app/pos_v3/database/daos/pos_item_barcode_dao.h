#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_item_barcode_entity.h"

// Barcodes of items.
class POSItemBarcodeDAO : public POSEntityDAO<POSItemBarcodeEntity>
{
public:
    using POSEntityDAO::POSEntityDAO;
};
