/*
 * Takes a profile's settings apart for storage and puts them together again on reading. The single
 * values go into one settings row, the currency's title goes among the translations, and five
 * lists go through DAOs of their own. Reading starts from the settings row and uses its profile id
 * to fetch four of the lists, its customer id to fetch the default customer, and its currency id
 * to fetch the title. Saving and reading must use the same language key, since the currency's
 * title is filed under it.
 */
#include "pos_v3/database/repositories/pos_profile_setting_repository.h"

#include "daos/pos_item_group_restricted_return_dao.h"
#include "daos/pos_payment_method_dao.h"
#include "daos/pos_profile_customer_group_dao.h"
#include "daos/pos_profile_item_group_dao.h"
#include "daos/pos_profile_settings_dao.h"
#include "daos/pos_translation_dao.h"
#include "daos/sales_tax_dao.h"
#include "pos_v3/database/required_text.h"

#include <stdexcept>

namespace {

// Covers the single values; the lists are saved by their own methods. A setting added to
// POSProfileData needs a line here and one in getProfileSettings, or it is lost between saving and
// reading.
POSProfileSettingsEntity settingsRow(const POSProfileData &data)
{
    POSProfileSettingsEntity row;
    row.posProfileId = data.id;
    row.allowGrandTotalDiscount = data.allowGrandTotalDiscount;
    row.maxGrandTotalDiscountPercentage = data.maxGrandTotalDiscountPercentage;
    row.maxGrandTotalDiscountAmount = data.maxGrandTotalDiscountAmount;
    row.forceOnlineMode = data.forceOnlineMode;
    row.allowPartialPayment = data.allowPartialPayment;
    row.allowItemRateEditOnSales = data.allowItemRateEditOnSales;
    row.allowItemRateEditOnReturnItem = data.allowItemRateEditOnReturnItem;
    row.allowItemRateEditOnReturnInvoice = data.allowItemRateEditOnReturnInvoice;
    row.deviceName = data.deviceName;
    row.currency = requiredText(data.currency.id, "A profile's settings row", "the currency's id");
    // The row keeps the customer's id and nothing else of the customer. Without a default customer
    // the column stays as the new row has it.
    if (data.defaultCustomer)
        row.defaultCustomerId = data.defaultCustomer->id;
    row.receiptPrintFormat = data.receiptPrintFormat;
    row.allowSupervisorToBypassInvoiceGrandTotalDiscount = data.allowSupervisorToBypassInvoiceGrandTotalDiscount;
    row.offlineMaximumCustomerCreditLimit = data.offlineMaximumCustomerCreditLimit;
    row.updateItemStockIntervalInMinutes = data.updateItemStockIntervalInMinutes;
    row.hideUnavailableItems = data.hideUnavailableItems;
    row.defaultCountryCode = data.defaultCountryCode;
    row.validateOnChange = data.validateOnChange;
    row.warehouse = data.warehouse;
    return row;
}

// The stored rows hold a group's id without a title, so the id serves as both: a row whose
// itemGroup is "Drinks" comes back with id "Drinks" and title "Drinks". keyOf picks the column
// because the two entities name it differently.
QList<LocalizedObject> groupsOf(const auto &rows, auto keyOf)
{
    QList<LocalizedObject> groups;
    for (const auto &row : rows)
        groups.append(LocalizedObject(keyOf(row), keyOf(row)));
    return groups;
}

// One row per group of a profile's group list, keyed by the group's id.
template<typename Entity>
std::vector<Entity> groupRows(const QList<LocalizedObject> &groups, QString Entity::*groupColumn, const QString &profileId,
                              const char *what)
{
    std::vector<Entity> rows;
    for (const LocalizedObject &group : groups) {
        Entity row;
        // groupColumn is a pointer to a member, which lets one loop fill itemGroup in one entity
        // and customerGroup in the other. The group's title is not read here, so it does not
        // survive a save.
        row.*groupColumn = requiredText(group.id, "A profile's settings row", what);
        row.posProfile = profileId;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

// The customer repository belongs to this object alone, while the database is shared with its
// other users.
POSProfileSettingRepository::POSProfileSettingRepository(std::shared_ptr<POSDatabase> database,
                                                         std::unique_ptr<POSCustomerRepository> customers,
                                                         QString languageKey)
    : m_database(std::move(database)), m_customers(std::move(customers)), m_languageKey(std::move(languageKey))
{
}

// Gives an empty optional when the profile has no settings row, before any list is read.
QCoro::Task<std::optional<POSProfileData>> POSProfileSettingRepository::getProfileSettings(QString profileId)
{
    const auto row = co_await m_database->profileDataDAO().getById(profileId);
    if (!row)
        co_return std::nullopt;

    POSProfileData data;
    // The customer is read afresh by id, so changes made to it since the settings were saved show
    // up here. Saving the settings does not store the customer itself.
    if (row->defaultCustomerId)
        data.defaultCustomer = co_await m_customers->getCustomerById(*row->defaultCustomerId);

    for (const SalesTaxEntity &tax : co_await m_database->salesTaxDAO().getTaxesByPOSProfile(row->posProfileId))
        data.salesTaxes.append(SalesTax(tax.id, tax.title, tax.rate, tax.isIncluded));
    for (const POSPaymentMethodEntity &method : co_await m_database->paymentMethodDAO().getPaymentMethods(row->posProfileId))
        data.paymentMethods.append(POSPaymentMethod(method.id, method.title, method.allowInReturns));
    // This list is read without a profile id, unlike the four others, so it is the same whichever
    // profile is asked for.
    for (const auto &group : co_await m_database->restrictedItemDAO().getItemGroupRestrictedReturn())
        data.itemGroupsRestrictedInReturn.append(LocalizedObject(group.id, group.title));
    data.itemGroups = groupsOf(co_await m_database->posProfileItemGroupDAO().getGroupsByPOSProfile(row->posProfileId),
                               [](const POSProfileItemGroupEntity &group) { return group.itemGroup; });
    data.customerGroups =
        groupsOf(co_await m_database->posProfileCustomerGroupDAO().getGroupsByPOSProfile(row->posProfileId),
                 [](const POSProfileCustomerGroupEntity &group) { return group.customerGroup; });

    data.id = row->posProfileId;
    data.allowGrandTotalDiscount = row->allowGrandTotalDiscount;
    data.maxGrandTotalDiscountPercentage = row->maxGrandTotalDiscountPercentage;
    data.maxGrandTotalDiscountAmount = row->maxGrandTotalDiscountAmount;
    data.allowSupervisorToBypassInvoiceGrandTotalDiscount = row->allowSupervisorToBypassInvoiceGrandTotalDiscount;
    data.forceOnlineMode = row->forceOnlineMode;
    data.allowPartialPayment = row->allowPartialPayment;
    data.allowItemRateEditOnSales = row->allowItemRateEditOnSales;
    data.allowItemRateEditOnReturnItem = row->allowItemRateEditOnReturnItem;
    data.allowItemRateEditOnReturnInvoice = row->allowItemRateEditOnReturnInvoice;
    data.deviceName = row->deviceName;
    // The settings row has the currency's id alone; its title comes from the translation that
    // savePOSProfileSetting filed under this language key and id.
    auto currencyTitle = m_database->translationDAO().titleOf(m_languageKey, row->currency);
    data.currency = LocalizedObject(row->currency, co_await std::move(currencyTitle));
    data.receiptPrintFormat = row->receiptPrintFormat;
    data.updateItemStockIntervalInMinutes = row->updateItemStockIntervalInMinutes;
    data.offlineMaximumCustomerCreditLimit = row->offlineMaximumCustomerCreditLimit;
    data.hideUnavailableItems = row->hideUnavailableItems;
    data.defaultCountryCode = row->defaultCountryCode;
    data.validateOnChange = row->validateOnChange;
    data.warehouse = row->warehouse;
    co_return data;
}

QCoro::Task<> POSProfileSettingRepository::savePOSProfileSetting(POSProfileData data)
{
    // The currency's id is kept in the row and its title beside the other titles, as a shift keeps them.
    POSProfileSettingsEntity row = settingsRow(data);
    // Both the settings row and this title are worked out before the first save, so a failure in
    // either leaves the stored settings as they were.
    const QString currencyTitle = requiredText(data.currency.title, "A profile's settings row", "the currency's title");
    // The task is made outside the co_await: GCC 12 destroys a braced temporary of a co_await expression twice.
    auto saveTitle = m_database->translationDAO().save(POSTranslationEntity{m_languageKey, row.currency, currencyTitle});
    co_await std::move(saveTitle);
    // The row is moved away here. The translation above reads row.currency and so has to be built
    // first.
    co_await m_database->profileDataDAO().saveProfileData(std::move(row));
    // Each list is checked inside its own method, not up front: a failure in one ends the sequence
    // there, with the saves before it already done and the later lists untouched.
    co_await savePaymentMethods(data.paymentMethods, data.id);
    co_await saveSalesTaxes(data.salesTaxes, data.id);
    co_await savePOSProfileItemGroups(data.id, data.itemGroups);
    co_await savePOSProfileCustomerGroups(data.id, data.customerGroups);
    co_await saveItemGroupsRestrictedInReturn(data.itemGroupsRestrictedInReturn);
}

QCoro::Task<> POSProfileSettingRepository::savePaymentMethods(QList<POSPaymentMethod> paymentMethods, QString profileId)
{
    std::vector<POSPaymentMethodEntity> rows;
    for (const POSPaymentMethod &method : paymentMethods) {
        POSPaymentMethodEntity row;
        row.allowInReturns = method.allowInReturns;
        row.posProfile = profileId;
        row.id = requiredText(method.id, "A profile's settings row", "a payment method's id");
        row.title = requiredText(method.title, "A profile's settings row", "a payment method's title");
        rows.push_back(std::move(row));
    }
    // The profile id goes beside the rows as well as in them, so the DAO is told the profile even
    // when the list is empty. The rows are complete by now; a method that fails its check above
    // means this call is not made.
    co_await m_database->paymentMethodDAO().replaceProfileRows(profileId, std::move(rows));
}

QCoro::Task<> POSProfileSettingRepository::saveSalesTaxes(QList<SalesTax> salesTaxes, QString profileId)
{
    std::vector<SalesTaxEntity> rows;
    for (const SalesTax &tax : salesTaxes) {
        SalesTaxEntity row;
        row.rate = tax.rate;
        row.isIncluded = tax.isIncluded;
        row.posProfile = profileId;
        row.id = requiredText(tax.id, "A profile's settings row", "a sales tax's id");
        row.title = requiredText(tax.title, "A profile's settings row", "a sales tax's title");
        rows.push_back(std::move(row));
    }
    // Rate and inclusion flag are stored as given; just the id and the title pass through
    // requiredText.
    co_await m_database->salesTaxDAO().replaceProfileRows(profileId, std::move(rows));
}

QCoro::Task<> POSProfileSettingRepository::savePOSProfileItemGroups(QString profileId, QList<LocalizedObject> itemGroups)
{
    co_await m_database->posProfileItemGroupDAO().replaceProfileRows(
        profileId, groupRows(itemGroups, &POSProfileItemGroupEntity::itemGroup, profileId, "an item group's id"));
}

QCoro::Task<> POSProfileSettingRepository::savePOSProfileCustomerGroups(QString profileId,
                                                                        QList<LocalizedObject> customerGroups)
{
    co_await m_database->posProfileCustomerGroupDAO().replaceProfileRows(
        profileId,
        groupRows(customerGroups, &POSProfileCustomerGroupEntity::customerGroup, profileId, "a customer group's id"));
}

QCoro::Task<> POSProfileSettingRepository::saveItemGroupsRestrictedInReturn(QList<LocalizedObject> itemGroups)
{
    std::vector<POSItemGroupRestrictedReturnEntity> rows;
    for (const LocalizedObject &group : itemGroups) {
        POSItemGroupRestrictedReturnEntity row;
        row.id = requiredText(group.id, "A profile's settings row", "a restricted item group's id");
        // A missing title falls back to the id, where a payment method or a sales tax has its
        // title put through requiredText: a group with id "Drinks" and no title is stored as
        // "Drinks" in both columns. A title that is present but empty is kept.
        row.title = group.title.value_or(row.id);
        rows.push_back(std::move(row));
    }
    // These rows carry no profile id, which is why they go to replaceAll and not to
    // replaceProfileRows. Saving any profile's settings therefore hands over the one list that
    // every profile reads.
    co_await m_database->restrictedItemDAO().replaceAll(std::move(rows));
}
