#pragma once

#include "localized_object.h"
#include "logger_with_tag.h"
#include "pos_v3/database/entities/customer_address_entity.h"
#include "pos_v3/database/entities/pos_customer_email_entity.h"
#include "pos_v3/database/entities/pos_customer_entity.h"
#include "pos_v3/database/entities/pos_customer_phone_entity.h"
#include "pos_v3/database/pos_database.h"
#include "pos_v3/models/pos_customer.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Column of the customer table and the text typed for it, in the order the picker gives them.
using CustomerFilters = std::vector<std::pair<QString, QString>>;

// The stored customers with their phones, e-mails and addresses: pages for the picker, single
// customers, and the writes of the master data and of the customer views.
class POSCustomerRepository
{
public:
    static constexpr int pageSize = 20;

    explicit POSCustomerRepository(std::shared_ptr<POSDatabase> database);

    // The customer columns a filter may name; any other key is refused before a statement is built.
    [[nodiscard]] static const QStringList &searchableColumns();

    // Up to 20 customers from offset, by title: matching the text in id, title, primary or stored
    // phones and e-mails, each filter text in its column, and in one of the groups when any are given.
    QCoro::Task<QList<POSCustomerPtr>> loadCustomerPage(int offset, QString searchText, CustomerFilters filters,
                                                        QStringList groupIds);

    // Null when no customer has the id.
    QCoro::Task<POSCustomerPtr> getCustomerById(QString id);

    // The customer of a row, with the rows of the lists that belong to it (rows of others are skipped).
    // A group, type, territory, country or city that is not stored is carried under its id as title.
    QCoro::Task<POSCustomerPtr> getCustomerFromEntity(std::vector<CustomerAddressEntity> addresses,
                                                      std::vector<POSCustomerEmailEntity> emails,
                                                      POSCustomerEntity row,
                                                      std::vector<POSCustomerPhoneEntity> phones);

    QCoro::Task<std::optional<LocalizedObject>> getCustomerGroupById(QString id);
    QCoro::Task<std::optional<LocalizedObject>> getCustomerTypeById(QString id);
    QCoro::Task<std::optional<LocalizedObject>> getTerritoryById(QString id);
    QCoro::Task<std::optional<POSArea>> getAreaById(QString id);
    QCoro::Task<std::optional<POSCity>> getCityById(QString id);
    QCoro::Task<std::optional<Country>> getCountryById(QString id);

    // Rewrites the stored customer with the same id; nothing is written when none has it.
    QCoro::Task<> updateExistingCustomer(POSCustomerPtr customer);

    // One master-data page: customers, then phones, then e-mails, then addresses, each step one transaction.
    QCoro::Task<> saveCustomers(QList<POSCustomerPtr> customers);
    // The lists the customer carries (absent ones are skipped), each in its own transaction.
    QCoro::Task<> saveCustomerData(POSCustomerPtr customer);
    // -1 when a stored customer already has the primary phone, else the new row's dbId.
    QCoro::Task<qint64> addNewCustomer(POSCustomerPtr customer);
    QCoro::Task<bool> hasCustomerWithPrimaryPhone(QString phone);

    QCoro::Task<> savePhoneNumbers(std::vector<POSCustomerPhoneEntity> rows);
    QCoro::Task<> saveEmails(std::vector<POSCustomerEmailEntity> rows);
    QCoro::Task<> saveAddresses(QList<CustomerAddress> addresses);

    QCoro::Task<> deleteCustomerAddress(QString customerId, QString addressId);
    QCoro::Task<> deleteCustomerEmail(QString customerId, QString email);
    QCoro::Task<> deleteCustomerPhone(QString customerId, QString phone);

private:
    QCoro::Task<std::vector<POSCustomerEntity>> runSearchQuery(int offset, QString searchText, CustomerFilters filters,
                                                               QStringList groupIds);

    LoggerWithTag m_logger = makeLogger(QStringLiteral("POS Customer Repository"));
    std::shared_ptr<POSDatabase> m_database;
};
