/*
 * Gives the list base class the key it needs to replace one profile's groups, and reads them back
 * through it.
 */
#pragma once

#include "pos_v3/database/daos/pos_profile_list_dao.h"
#include "pos_v3/database/entities/pos_profile_customer_group_entity.h"

// The customer groups each profile's customer search is limited to.
class POSProfileCustomerGroupDAO : public POSProfileListDAO<POSProfileCustomerGroupEntity, POSProfileCustomerGroupDAO>
{
public:
    using POSProfileListDAO::POSProfileListDAO;

    // Must name the column keyOf reads: the base class deletes rows whose value here is not among
    // the keys.
    static constexpr const char *keyColumn = "customerGroup";
    static QString keyOf(const POSProfileCustomerGroupEntity &row) { return row.customerGroup; }

    QCoro::Task<std::vector<POSProfileCustomerGroupEntity>> getGroupsByPOSProfile(const QString &posProfile)
    {
        return rowsOfProfile(posProfile);
    }
};
