/*
 * Pairs blocking statics that take a connection with coroutines that take none; code already
 * inside a transaction uses the statics, so its payments commit or roll back with it.
 */
#pragma once

#include "pos_v3/database/entities/pos_payment_entity.h"
#include "pos_v3/database/pos_dao.h"

// The payments of stored sales.
class POSPaymentDAO : public POSDao
{
public:
    using POSDao::POSDao;

    static qint64 insert(SqlConnection &connection, const POSPaymentEntity &row);
    QCoro::Task<qint64> insert(POSPaymentEntity row);
    static std::vector<POSPaymentEntity> getPaymentsByTransactionId(SqlConnection &connection, qint64 dbTransactionId);
    QCoro::Task<std::vector<POSPaymentEntity>> getPaymentsByTransactionId(qint64 dbTransactionId);
};
