#pragma once

#include "localized_object.h"
#include "pos_v3/database/repositories/pos_customer_repository.h"
#include "pos_v3/database/pos_database.h"
#include "pos_v3/models/pos_profile_data.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

// The settings of each point-of-sale profile with the lists that belong to it, stored with the
// profile's master data and assembled back into POSProfileData for the session.
class POSProfileSettingRepository
{
public:
    // Titles (the currency's) are stored and read under the language key.
    POSProfileSettingRepository(std::shared_ptr<POSDatabase> database, std::unique_ptr<POSCustomerRepository> customers,
                                QString languageKey);

    // None when the profile has no settings row.
    QCoro::Task<std::optional<POSProfileData>> getProfileSettings(QString profileId);

    // The settings row, then payment methods, sales taxes, item groups, customer groups and the
    // item groups restricted in returns, each awaited before the next.
    QCoro::Task<> savePOSProfileSetting(POSProfileData data);

    // Each list replaces the profile's stored one in one transaction: keys no longer sent go, sent
    // ones are written over the stored row (a changed title or rate takes effect) or added.
    QCoro::Task<> savePaymentMethods(QList<POSPaymentMethod> paymentMethods, QString profileId);
    QCoro::Task<> saveSalesTaxes(QList<SalesTax> salesTaxes, QString profileId);
    QCoro::Task<> savePOSProfileItemGroups(QString profileId, QList<LocalizedObject> itemGroups);
    QCoro::Task<> savePOSProfileCustomerGroups(QString profileId, QList<LocalizedObject> customerGroups);
    // One list for every profile: the one sent last holds.
    QCoro::Task<> saveItemGroupsRestrictedInReturn(QList<LocalizedObject> itemGroups);

private:
    std::shared_ptr<POSDatabase> m_database;
    std::unique_ptr<POSCustomerRepository> m_customers;
    QString m_languageKey;
};
