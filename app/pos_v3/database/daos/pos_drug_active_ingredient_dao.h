#pragma once

#include "pos_v3/database/daos/pos_lookup_dao.h"
#include "pos_v3/database/entities/pos_drug_active_ingredient_entity.h"

// The drug active ingredients of the lookup lists.
class POSDrugActiveIngredientDAO : public POSLookupDAO<POSDrugActiveIngredientEntity>
{
public:
    using POSLookupDAO::POSLookupDAO;

    QCoro::Task<std::vector<POSDrugActiveIngredientEntity>> getData() { return all(); }
};
