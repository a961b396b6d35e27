#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_drug_item_active_ingredient_entity.h"

// Active ingredients of drug items, keyed by item code and ingredient.
class POSDrugItemActiveIngredientDAO : public POSEntityDAO<POSDrugItemActiveIngredientEntity>
{
public:
    using POSEntityDAO::POSEntityDAO;
};
