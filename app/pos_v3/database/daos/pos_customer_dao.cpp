/*
 * Finds customers by id or primary phone and guards the two single-row writes. A rewrite needs a
 * stored row with the same id, and an insert needs a primary phone that no stored row has. Each
 * write runs its check and its statement in one transaction, so the answer of the check still
 * holds when the row is written.
 */
#include "pos_customer_dao.h"

#include <stdexcept>

namespace {

const QString byIdSql = QStringLiteral("SELECT * FROM POSCustomerEntity WHERE id = ?1");
const QString byPrimaryPhoneSql = QStringLiteral("SELECT * FROM POSCustomerEntity WHERE primaryPhone = ?1");

} // namespace

QString POSCustomerDAO::lookupValue(const POSCustomerEntity &row)
{
    if (!row.id)
        throw std::invalid_argument("A customer row without an id cannot be stored by its id.");
    return *row.id;
}

QCoro::Task<std::optional<POSCustomerEntity>> POSCustomerDAO::getCustomerById(const QString &id)
{
    return queryOne<POSCustomerEntity>(byIdSql, {id});
}

QCoro::Task<std::vector<POSCustomerEntity>> POSCustomerDAO::checkCustomerPhoneExists(const QString &phone)
{
    return query<POSCustomerEntity>(byPrimaryPhoneSql, {phone});
}

QCoro::Task<bool> POSCustomerDAO::updateExistingCustomer(POSCustomerEntity entity)
{
    // This is a plain function, not a coroutine, so the exception leaves the call itself and no
    // task is returned.
    if (!entity.id)
        throw std::invalid_argument("A customer without an id cannot be rewritten.");
    return database().transaction([entity = std::move(entity)](SqlConnection &connection) mutable {
        const auto stored = connection.queryOne<POSCustomerEntity>(byIdSql, {*entity.id});
        if (!stored)
            return false;
        // The update finds its row by the table's key, so the stored dbId replaces whatever the
        // caller had set.
        entity.dbId = stored->dbId;
        connection.update(entity);
        return true;
    });
}

QCoro::Task<qint64> POSCustomerDAO::addNewCustomer(POSCustomerEntity entity)
{
    if (!entity.primaryPhone)
        throw std::invalid_argument("A new customer needs a primary phone.");
    return database().transaction([entity = std::move(entity)](SqlConnection &connection) -> qint64 {
        // Only primary phones are compared; a number held just in the phone table does not block
        // the insert.
        if (!connection.query<POSCustomerEntity>(byPrimaryPhoneSql, {*entity.primaryPhone}).empty())
            return -1;
        return connection.insert(entity);
    });
}
