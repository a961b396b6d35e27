/*
 * Keeps customer phones by upsert on the pair of phone and customer, loads them for several
 * customers in one query, and deletes a single pair.
 */
#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_customer_phone_entity.h"

// Phone rows, one per phone and customer: a shared number stays with each customer.
class POSCustomerPhoneDAO : public POSKeyedUpsertDAO<POSCustomerPhoneEntity, POSCustomerPhoneDAO, StoredDuplicates::Fail>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("phone"); }
    static QString lookupValue(const POSCustomerPhoneEntity &row) { return row.phone; }
    // Rows found by phone are told apart by customer: number N saved for C1 and then for C2 gives
    // two rows, not one rewritten row.
    static QString keyOf(const POSCustomerPhoneEntity &row) { return row.phone + QChar(0x1f) + row.customerId; }

    QCoro::Task<std::vector<POSCustomerPhoneEntity>> getForCustomers(const QStringList &customerIds)
    {
        return rowsOfCustomers(customerIds);
    }

    // Takes the number from this customer only; others with the same phone keep their rows.
    QCoro::Task<int> deleteCustomerPhone(const QString &customerId, const QString &phone)
    {
        return execute(QStringLiteral("DELETE FROM POSCustomerPhoneEntity WHERE customerId = ?1 AND phone = ?2"),
                       {customerId, phone});
    }
};
