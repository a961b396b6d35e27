#pragma once

#include "pos_v3/database/pos_dao.h"
#include "pos_v3/database/entities/pos_item_group_restricted_return_entity.h"
#include "pos_v3/database/sql_helpers.h"

#include <vector>

// The item groups whose items need a supervisor to be returned; one list for every profile.
class POSItemGroupRestrictedReturnDAO : public POSDao
{
public:
    using POSDao::POSDao;

    QCoro::Task<std::vector<POSItemGroupRestrictedReturnEntity>> getItemGroupRestrictedReturn()
    {
        return query<POSItemGroupRestrictedReturnEntity>(QStringLiteral("SELECT * FROM POSItemGroupRestrictedReturnEntity"));
    }

    // Replaces the list in one transaction: groups no longer sent go, the others are written by id.
    QCoro::Task<> replaceAll(std::vector<POSItemGroupRestrictedReturnEntity> rows)
    {
        return database().transaction([rows = std::move(rows)](SqlConnection &connection) mutable {
            SqlParams ids;
            for (const auto &row : rows)
                ids.emplace_back(row.id);
            connection.execute(QStringLiteral("DELETE FROM POSItemGroupRestrictedReturnEntity WHERE id NOT IN (%1)")
                                   .arg(numberedPlaceholders(qsizetype(rows.size()), 1)),
                               ids);
            upsertList<POSItemGroupRestrictedReturnEntity, POSItemGroupRestrictedReturnDAO>(connection, rows,
                                                                                            StoredDuplicates::Fail);
        });
    }

    static QString lookupColumn() { return QStringLiteral("id"); }
    static QString lookupValue(const POSItemGroupRestrictedReturnEntity &row) { return row.id; }
    static QString keyOf(const POSItemGroupRestrictedReturnEntity &row) { return row.id; }
};
