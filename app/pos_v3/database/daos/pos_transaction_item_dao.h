/*
 * Ties sale lines to their sale by dbTransactionId, the sale's database key rather than its
 * offline id.
 */
#pragma once

#include "pos_v3/database/entities/pos_transaction_item_entity.h"
#include "pos_v3/database/pos_dao.h"

// The lines of stored sales.
class POSTransactionItemDAO : public POSDao
{
public:
    using POSDao::POSDao;

    static qint64 insert(SqlConnection &connection, const POSTransactionItemEntity &row);
    // Takes an open connection, so it can join work already running there.
    static std::vector<POSTransactionItemEntity> getItemsByTransactionId(SqlConnection &connection,
                                                                         qint64 dbTransactionId);
    QCoro::Task<std::vector<POSTransactionItemEntity>> getItemsByTransactionId(qint64 dbTransactionId);
};
