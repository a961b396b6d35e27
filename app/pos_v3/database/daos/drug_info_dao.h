#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/drug_info_entity.h"

// Pharmacy details of items, keyed by item code.
class DrugInfoDAO : public POSEntityDAO<DrugInfoEntity>
{
public:
    using POSEntityDAO::POSEntityDAO;
};
