/*
 * Assembles full customers from rows of several tables and splits them into rows again for
 * writing. A page search builds its statement in customerSearch, runs it through runSearchQuery,
 * fetches the phones, e-mails and addresses of the whole page at once and hands each customer's
 * share to getCustomerFromEntity, which getCustomerById uses as well. Writes go the other way
 * through the POSCustomerRows conversions, with the customer row and its lists saved in separate
 * steps. Apart from the logger and the shared database the repository holds no state, so each call
 * reads what is stored at that moment.
 */
#include "pos_v3/database/repositories/pos_customer_repository.h"

#include "daos/customer_address_dao.h"
#include "daos/pos_area_dao.h"
#include "daos/pos_city_dao.h"
#include "daos/pos_country_dao.h"
#include "daos/pos_customer_dao.h"
#include "daos/pos_customer_email_dao.h"
#include "daos/pos_customer_group_dao.h"
#include "daos/pos_customer_phone_dao.h"
#include "daos/pos_customer_type_dao.h"
#include "daos/pos_territory_dao.h"
#include "list_to_map.h"
#include "pos_v3/database/pos_customer_rows.h"
#include "pos_v3/database/search_input.h"

#include <functional>
#include <stdexcept>

namespace {

// Serves the group, type and territory lookups alike, as their rows all have an id and a title. A
// missing row stays empty here, which lets lookupOrId tell it from a stored one and put the id in
// its place.
template<typename Entity>
std::optional<LocalizedObject> localized(const std::optional<Entity> &row)
{
    if (!row)
        return std::nullopt;
    return LocalizedObject(row->id, row->title);
}

// A stored lookup, or, when its row is missing, the id standing in as its title; no id, no value.
QCoro::Task<LocalizedObject> lookupOrId(std::optional<QString> id,
                                        std::function<QCoro::Task<std::optional<LocalizedObject>>(QString)> lookup)
{
    if (!id)
        co_return LocalizedObject();
    // Both the id and the lookup are taken by value, so the coroutine's frame owns them while it
    // is suspended here; a reference to the caller's temporary lambda could be gone by the time
    // the lookup resumes.
    if (auto stored = co_await lookup(*id))
        co_return std::move(*stored);
    co_return LocalizedObject(id, id);
}

std::vector<POSCustomerPhoneEntity> phoneRows(const QList<POSCustomerPhone> &phones)
{
    std::vector<POSCustomerPhoneEntity> rows;
    for (const POSCustomerPhone &phone : phones)
        rows.push_back(POSCustomerRows::fromPhone(phone));
    return rows;
}

std::vector<POSCustomerEmailEntity> emailRows(const QList<POSCustomerEmail> &emails)
{
    std::vector<POSCustomerEmailEntity> rows;
    for (const POSCustomerEmail &email : emails)
        rows.push_back(POSCustomerRows::fromEmail(email));
    return rows;
}

// The search statement with every value bound; filter keys are checked against the fixed column list first.
struct CustomerSearch
{
    QString sql;
    SqlParams params;
    // The values of params as text and in the same order, kept only for the log line.
    QStringList arguments;
};

CustomerSearch customerSearch(int offset, const QString &searchText, const CustomerFilters &filters,
                              const QStringList &groupIds)
{
    // A column name cannot be bound as a value and goes into the statement as text, so only names
    // from the fixed list may get that far. The check covers every filter, even one whose text is
    // empty and which adds no condition later.
    for (const auto &filter : filters) {
        if (!POSCustomerRepository::searchableColumns().contains(filter.first))
            throw std::invalid_argument("The customer search cannot filter on \"" + filter.first.toStdString() + "\".");
    }

    SearchInput::checkPaging(POSCustomerRepository::pageSize, offset);
    SearchInput::checkLength(searchText, "A customer search text");
    for (const auto &filter : filters)
        SearchInput::checkLength(filter.second, "A customer search text");

    CustomerSearch search;
    QStringList conditions;
    // Stores a value and returns the numbered placeholder for it. The number is the size after the
    // push, so the first value gets ?1 and the second ?2; a caller may repeat the returned
    // placeholder to use the same value again.
    const auto bind = [&search](const QString &value) {
        search.params.emplace_back(value);
        search.arguments << value;
        return QLatin1Char('?') + QString::number(search.params.size());
    };

    if (!searchText.isEmpty()) {
        // "%" and "_" typed into the search are text, not wildcards.
        const QString pattern = bind(QLatin1Char('%') + SearchInput::likeLiteral(searchText) + QLatin1Char('%'));
        // Every %1 becomes the same placeholder, so one bound pattern serves all six comparisons.
        // The phones and e-mails are tested with EXISTS rather than joined, because a join would
        // return a customer once for each matching phone and upset the paging.
        conditions << QStringLiteral(
                          "(customer.id LIKE %1 ESCAPE '\\' OR customer.title LIKE %1 ESCAPE '\\'"
                          " OR customer.primaryPhone LIKE %1 ESCAPE '\\' OR customer.primaryEmail LIKE %1 ESCAPE '\\'"
                          " OR EXISTS (SELECT 1 FROM POSCustomerEmailEntity AS e WHERE e.customerId = customer.id"
                          " AND e.email LIKE %1 ESCAPE '\\')"
                          " OR EXISTS (SELECT 1 FROM POSCustomerPhoneEntity AS p WHERE p.customerId = customer.id"
                          " AND p.phone LIKE %1 ESCAPE '\\'))")
                          .arg(pattern);
    }
    // No groups means no restriction. The test is needed because an empty IN list would match no
    // customer at all.
    if (!groupIds.isEmpty()) {
        QStringList placeholders;
        for (const QString &groupId : groupIds)
            placeholders << bind(groupId);
        // With a search text already bound as ?1, two groups give IN (?2,?3).
        conditions << QStringLiteral("customer.customerGroupId IN (%1)").arg(placeholders.join(QLatin1Char(',')));
    }
    for (const auto &filter : filters) {
        // A filter left empty is skipped, since its pattern would be %% and would still drop the
        // customers whose column is null.
        if (!filter.second.isEmpty())
            conditions << QStringLiteral("customer.%1 LIKE %2 ESCAPE '\\'")
                              .arg(filter.first,
                                   bind(QLatin1Char('%') + SearchInput::likeLiteral(filter.second) + QLatin1Char('%')));
    }

    search.sql = QStringLiteral("SELECT customer.* FROM POSCustomerEntity AS customer");
    // Conditions are joined with AND, so each one narrows the result; without any, the statement
    // pages through all customers.
    if (!conditions.isEmpty())
        search.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The two numbers follow on from the values bound so far and are worked out before the paging
    // values are added. A search text and two groups take ?1 to ?3, which leaves LIMIT ?4 and
    // OFFSET ?5.
    search.sql += QStringLiteral(" ORDER BY customer.title ASC LIMIT ?%1 OFFSET ?%2")
                      .arg(search.params.size() + 1)
                      .arg(search.params.size() + 2);
    // The page size has to be added before the offset, to match the numbers just written into the
    // statement.
    search.params.emplace_back(POSCustomerRepository::pageSize);
    search.params.emplace_back(offset);
    search.arguments << QString::number(POSCustomerRepository::pageSize) << QString::number(offset);
    return search;
}

} // namespace

POSCustomerRepository::POSCustomerRepository(std::shared_ptr<POSDatabase> database) : m_database(std::move(database))
{
}

// These names are put behind "customer." in the statement, so each must be a real column of
// POSCustomerEntity. The list is built on the first call and shared after that.
const QStringList &POSCustomerRepository::searchableColumns()
{
    static const QStringList columns{QStringLiteral("id"),          QStringLiteral("title"),
                                     QStringLiteral("primaryPhone"), QStringLiteral("primaryEmail"),
                                     QStringLiteral("nationalId"),  QStringLiteral("cardNumber"),
                                     QStringLiteral("customerGroupId"), QStringLiteral("customerTypeId"),
                                     QStringLiteral("territoryId")};
    return columns;
}

QCoro::Task<std::vector<POSCustomerEntity>> POSCustomerRepository::runSearchQuery(int offset, QString searchText,
                                                                                  CustomerFilters filters,
                                                                                  QStringList groupIds)
{
    // The statement is built before any database work is queued, so a refused filter reaches the
    // caller as an exception when the task is awaited, with nothing read.
    const CustomerSearch search = customerSearch(offset, searchText, filters, groupIds);
    m_logger.info(search.sql);
    m_logger.info(QStringLiteral("Arguments: [") + search.arguments.join(QStringLiteral(", ")) + QLatin1Char(']'));
    // The lambda holds its own copy of the search, so the statement and its values stay valid
    // wherever and whenever the database runs it.
    auto rows = m_database->run(
        [search](SqlConnection &connection) { return connection.query<POSCustomerEntity>(search.sql, search.params); });
    co_return co_await std::move(rows);
}

// The lists are read with one call per table for the whole page, not per customer, and then shared
// out by customer id. The group, type, territory and address lookups still run for each customer
// in getCustomerFromEntity.
QCoro::Task<QList<POSCustomerPtr>> POSCustomerRepository::loadCustomerPage(int offset, QString searchText,
                                                                          CustomerFilters filters, QStringList groupIds)
{
    const auto rows = co_await runSearchQuery(offset, std::move(searchText), std::move(filters), std::move(groupIds));
    QStringList ids;
    for (const POSCustomerEntity &row : rows) {
        // The id is optional in the row type. Stopping here is what allows the code below to
        // dereference row.id without testing it again.
        if (!row.id)
            throw std::runtime_error("A stored customer has no id, so its page cannot be assembled.");
        ids << *row.id;
    }

    const auto phones = co_await m_database->customerPhoneDAO().getForCustomers(ids);
    const auto emails = co_await m_database->customerEmailDAO().getForCustomers(ids);
    const auto addresses = co_await m_database->customerAddressDAO().getForCustomers(ids);
    m_logger.info(QStringLiteral("Got %1 phones, %2 emails, and %3 addresses")
                      .arg(phones.size())
                      .arg(emails.size())
                      .arg(addresses.size()));

    // Each list is grouped by customer once, so that the loop below picks out a customer's rows by
    // id instead of scanning the whole page's rows every time.
    const auto phonesOf = listToMap(phones, [](const POSCustomerPhoneEntity &row) { return row.customerId; });
    const auto emailsOf = listToMap(emails, [](const POSCustomerEmailEntity &row) { return row.customerId; });
    const auto addressesOf = listToMap(addresses, [](const CustomerAddressEntity &row) { return row.customerId; });
    // An id without a group yields an empty list, so a customer without phones, for example, is
    // still assembled. The result is copied to a vector because getCustomerFromEntity takes its
    // rows that way.
    const auto rowsOf = [](const auto &groups, const QString &id) {
        const auto found = groups.value(id);
        return std::vector(found.cbegin(), found.cend());
    };

    QList<POSCustomerPtr> customers;
    // Customers are awaited one after the other and appended in row order, which keeps the order
    // by title that the query set.
    for (const POSCustomerEntity &row : rows) {
        customers.append(co_await getCustomerFromEntity(rowsOf(addressesOf, *row.id), rowsOf(emailsOf, *row.id), row,
                                                        rowsOf(phonesOf, *row.id)));
    }
    co_return customers;
}

QCoro::Task<POSCustomerPtr> POSCustomerRepository::getCustomerById(QString id)
{
    const auto row = co_await m_database->customerDAO().getCustomerById(id);
    // Returning here saves the three list reads for an id that is not stored.
    if (!row)
        co_return POSCustomerPtr();
    // The list reads take several ids, so a single customer is passed as a list of one and uses
    // the same calls as a page.
    const QStringList ids{id};
    auto phones = co_await m_database->customerPhoneDAO().getForCustomers(ids);
    auto emails = co_await m_database->customerEmailDAO().getForCustomers(ids);
    auto addresses = co_await m_database->customerAddressDAO().getForCustomers(ids);
    co_return co_await getCustomerFromEntity(std::move(addresses), std::move(emails), *row, std::move(phones));
}

QCoro::Task<POSCustomerPtr> POSCustomerRepository::getCustomerFromEntity(std::vector<CustomerAddressEntity> addresses,
                                                                        std::vector<POSCustomerEmailEntity> emails,
                                                                        POSCustomerEntity row,
                                                                        std::vector<POSCustomerPhoneEntity> phones)
{
    // This fills what the customer row itself holds. The group, type and territory are stored
    // there as ids only, so their titles have to be looked up next.
    auto customer = POSCustomerRows::toCustomer(row);
    customer->customerGroup = co_await lookupOrId(row.customerGroupId, [this](QString id) { return getCustomerGroupById(id); });
    customer->customerType = co_await lookupOrId(row.customerTypeId, [this](QString id) { return getCustomerTypeById(id); });
    customer->territory = co_await lookupOrId(row.territoryId, [this](QString id) { return getTerritoryById(id); });

    // The list is made present even when no phone follows. An absent list means "not carried" to
    // saveCustomerData, whereas a loaded customer without phones has an empty one; the same goes
    // for the e-mails and addresses below.
    customer->mobileNumbers.emplace();
    for (const POSCustomerPhoneEntity &phone : phones) {
        if (phone.customerId == row.id)
            customer->mobileNumbers->append(POSCustomerRows::toPhone(phone));
    }
    customer->emails.emplace();
    for (const POSCustomerEmailEntity &email : emails) {
        if (email.customerId == row.id)
            customer->emails->append(POSCustomerRows::toEmail(email));
    }
    customer->addresses.emplace();
    for (const CustomerAddressEntity &address : addresses) {
        if (address.customerId != row.id)
            continue;
        // A country that is not stored gets its id as title and an empty code, so the address can
        // still be shown and keeps its reference.
        Country country = (co_await getCountryById(address.countryId))
                              .value_or(Country(address.countryId, address.countryId, QString()));
        POSCity city = (co_await getCityById(address.cityId)).value_or(POSCity(address.cityId, address.cityId, address.countryId));
        std::optional<POSArea> area;
        if (address.areaId)
            area = co_await getAreaById(*address.areaId);
        customer->addresses->append(POSCustomerRows::toAddress(address, std::move(area), std::move(city), std::move(country)));
    }
    co_return customer;
}

QCoro::Task<std::optional<LocalizedObject>> POSCustomerRepository::getCustomerGroupById(QString id)
{
    co_return localized(co_await m_database->customerGroupDAO().getById(id));
}

QCoro::Task<std::optional<LocalizedObject>> POSCustomerRepository::getCustomerTypeById(QString id)
{
    co_return localized(co_await m_database->customerTypeDAO().getById(id));
}

QCoro::Task<std::optional<LocalizedObject>> POSCustomerRepository::getTerritoryById(QString id)
{
    co_return localized(co_await m_database->territoryDAO().getById(id));
}

QCoro::Task<std::optional<POSArea>> POSCustomerRepository::getAreaById(QString id)
{
    const auto row = co_await m_database->areaDAO().getById(id);
    if (!row)
        co_return std::nullopt;
    // The area keeps the id of its city, and a city below that of its country, so the levels
    // remain linked without loading the parent rows.
    co_return POSArea(row->id, row->title, row->cityId);
}

QCoro::Task<std::optional<POSCity>> POSCustomerRepository::getCityById(QString id)
{
    const auto row = co_await m_database->cityDAO().getById(id);
    if (!row)
        co_return std::nullopt;
    co_return POSCity(row->id, row->title, row->countryId);
}

QCoro::Task<std::optional<Country>> POSCustomerRepository::getCountryById(QString id)
{
    const auto row = co_await m_database->countryDAO().getById(id);
    if (!row)
        co_return std::nullopt;
    co_return Country(row->id, row->title, row->code);
}

QCoro::Task<> POSCustomerRepository::updateExistingCustomer(POSCustomerPtr customer)
{
    // Only the customer's own row is rewritten. Changed phones, e-mails or addresses need
    // saveCustomerData as well.
    co_await m_database->customerDAO().updateExistingCustomer(POSCustomerRows::fromCustomer(*customer));
}

// Gathers the rows of all customers first, so that each table is written with one call for the
// whole page. As the steps commit separately, a failure in a later one leaves the earlier ones
// stored: customers may be there while their addresses are not. The pointers are dereferenced
// unchecked, so none may be null.
QCoro::Task<> POSCustomerRepository::saveCustomers(QList<POSCustomerPtr> customers)
{
    std::vector<POSCustomerEntity> rows;
    QList<POSCustomerPhone> phones;
    QList<POSCustomerEmail> emails;
    QList<CustomerAddress> addresses;
    for (const POSCustomerPtr &customer : customers) {
        rows.push_back(POSCustomerRows::fromCustomer(*customer));
        // An absent list counts as empty here and adds nothing to the page.
        phones += customer->mobileNumbers.value_or(QList<POSCustomerPhone>());
        emails += customer->emails.value_or(QList<POSCustomerEmail>());
        addresses += customer->addresses.value_or(QList<CustomerAddress>());
    }
    co_await m_database->customerDAO().insertOrUpdateList(std::move(rows));
    co_await savePhoneNumbers(phoneRows(phones));
    co_await saveEmails(emailRows(emails));
    co_await saveAddresses(std::move(addresses));
}

// Leaves the customer row alone, so it complements addNewCustomer and updateExistingCustomer,
// which write just that row. An exception in one step keeps the following lists from being
// written.
QCoro::Task<> POSCustomerRepository::saveCustomerData(POSCustomerPtr customer)
{
    if (customer->mobileNumbers)
        co_await savePhoneNumbers(phoneRows(*customer->mobileNumbers));
    if (customer->emails)
        co_await saveEmails(emailRows(*customer->emails));
    if (customer->addresses)
        co_await saveAddresses(*customer->addresses);
}

QCoro::Task<qint64> POSCustomerRepository::addNewCustomer(POSCustomerPtr customer)
{
    // The lists the customer carries are not part of this write; saveCustomerData stores them.
    co_return co_await m_database->customerDAO().addNewCustomer(POSCustomerRows::fromCustomer(*customer));
}

QCoro::Task<bool> POSCustomerRepository::hasCustomerWithPrimaryPhone(QString phone)
{
    // The lookup returns a collection, and one entry in it is enough for the answer to be true.
    co_return !(co_await m_database->customerDAO().checkCustomerPhoneExists(phone)).empty();
}

QCoro::Task<> POSCustomerRepository::savePhoneNumbers(std::vector<POSCustomerPhoneEntity> rows)
{
    co_await m_database->customerPhoneDAO().insertOrUpdateList(std::move(rows));
}

QCoro::Task<> POSCustomerRepository::saveEmails(std::vector<POSCustomerEmailEntity> rows)
{
    co_await m_database->customerEmailDAO().insertOrUpdateList(std::move(rows));
}

// Takes the addresses as model objects and converts them here, while savePhoneNumbers and
// saveEmails expect finished rows, which their callers make with phoneRows and emailRows.
QCoro::Task<> POSCustomerRepository::saveAddresses(QList<CustomerAddress> addresses)
{
    std::vector<CustomerAddressEntity> rows;
    for (const CustomerAddress &address : addresses)
        rows.push_back(POSCustomerRows::fromAddress(address));
    co_await m_database->customerAddressDAO().insertOrUpdateList(std::move(rows));
}

QCoro::Task<> POSCustomerRepository::deleteCustomerAddress(QString customerId, QString addressId)
{
    // The customer id goes along with the address id, so the deletion names both the owner and the
    // entry; e-mails and phones below are named by their own text instead.
    co_await m_database->customerAddressDAO().deleteCustomerAddress(customerId, addressId);
}

QCoro::Task<> POSCustomerRepository::deleteCustomerEmail(QString customerId, QString email)
{
    co_await m_database->customerEmailDAO().deleteCustomerEmail(customerId, email);
}

QCoro::Task<> POSCustomerRepository::deleteCustomerPhone(QString customerId, QString phone)
{
    co_await m_database->customerPhoneDAO().deleteCustomerPhone(customerId, phone);
}
