#pragma once

#include "pos_v3/database/entities/pos_master_data_load_state_entity.h"
#include "pos_v3/database/pos_dao.h"

// The per-profile cursors that let a master-data download resume where it stopped.
class PosMasterDataLoadStateDao : public POSDao
{
public:
    enum class Cursor { ItemPage, CustomerPage, ItemPricePage };

    using POSDao::POSDao;

    QCoro::Task<std::optional<PosMasterDataLoadStateEntity>> getByProfileId(QString posProfileId);
    // Replaces the profile's row whole: a cursor given as absent is stored as NULL.
    QCoro::Task<> save(PosMasterDataLoadStateEntity row);

    // Sets one cursor of the profile and keeps the two others, creating the row when there is none.
    // Read and write run in one transaction, so updates of different cursors never undo each other.
    QCoro::Task<> updateCursor(QString posProfileId, Cursor cursor, std::optional<QString> nextPageId);
    // The stored cursor, or none when the profile has no row or that cursor is NULL.
    QCoro::Task<std::optional<QString>> cursor(QString posProfileId, Cursor cursor);
};
