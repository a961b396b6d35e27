/*
 * Keeps customer e-mails by upsert on the pair of e-mail and customer, loads them for several
 * customers at once, and deletes a single pair.
 */
#pragma once

#include "pos_v3/database/daos/pos_entity_dao.h"
#include "pos_v3/database/entities/pos_customer_email_entity.h"

// E-mail rows, one per e-mail and customer, as phones: a shared address stays with each customer.
class POSCustomerEmailDAO : public POSKeyedUpsertDAO<POSCustomerEmailEntity, POSCustomerEmailDAO, StoredDuplicates::Fail>
{
public:
    using POSKeyedUpsertDAO::POSKeyedUpsertDAO;

    static QString lookupColumn() { return QStringLiteral("email"); }
    static QString lookupValue(const POSCustomerEmailEntity &row) { return row.email; }
    // The lookup goes by e-mail alone, so the customer in the key is what keeps C1's row untouched
    // when the same e-mail is saved for C2.
    static QString keyOf(const POSCustomerEmailEntity &row) { return row.email + QChar(0x1f) + row.customerId; }

    QCoro::Task<std::vector<POSCustomerEmailEntity>> getForCustomers(const QStringList &customerIds)
    {
        return rowsOfCustomers(customerIds);
    }

    QCoro::Task<int> deleteCustomerEmail(const QString &customerId, const QString &email)
    {
        // Matching the e-mail alone would also delete it from other customers who share it.
        return execute(QStringLiteral("DELETE FROM POSCustomerEmailEntity WHERE customerId = ?1 AND email = ?2"),
                       {customerId, email});
    }
};
