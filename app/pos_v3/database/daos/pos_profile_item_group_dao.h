/*
 * Tells the list base class how item groups are keyed within a profile and exposes its read under
 * a fitting name.
 */
#pragma once

#include "pos_v3/database/daos/pos_profile_list_dao.h"
#include "pos_v3/database/entities/pos_profile_item_group_entity.h"

// The item groups each profile's item search is limited to.
class POSProfileItemGroupDAO : public POSProfileListDAO<POSProfileItemGroupEntity, POSProfileItemGroupDAO>
{
public:
    using POSProfileListDAO::POSProfileListDAO;

    // Has to match keyOf, or replacing a profile's list would delete rows by the wrong column.
    static constexpr const char *keyColumn = "itemGroup";
    static QString keyOf(const POSProfileItemGroupEntity &row) { return row.itemGroup; }

    QCoro::Task<std::vector<POSProfileItemGroupEntity>> getGroupsByPOSProfile(const QString &posProfile)
    {
        return rowsOfProfile(posProfile);
    }
};
