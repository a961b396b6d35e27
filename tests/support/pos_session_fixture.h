/*
 * Builds the smallest stored state from which a POSSessionManager can open a session, in a folder
 * that goes away with the test. The free functions make the sample profile, customer and shift and
 * write them through the manager's repositories, each waiting until its write is done. Till runs
 * them in order and keeps the manager and the opened session together; a test that needs another
 * order or another user can call them itself.
 */
#pragma once

#include "app_localizations.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "support/await.h"

#include <QTemporaryDir>

#include <memory>

// A till's store in a temporary folder with an open shift of "cashier" on profile "MAIN-TILL".
namespace POSSessionFixture {

inline const QString kUser = QStringLiteral("cashier");
inline const QString kProfile = QStringLiteral("MAIN-TILL");

// The app's own English texts, so messages can be compared.
inline void useEnglish()
{
    // AppLocalizations is a single instance, so the language stays English for later tests in the
    // process too.
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
}

inline POSProfileData profileData()
{
    POSProfileData data;
    // The same id as in openShift(), which ties the stored shift to this profile.
    data.id = kProfile;
    // The two caps meet at a total of 500, where 10 percent is 50. At 300 the percentage is the
    // tighter one (30), at 800 the amount is (50 against 80).
    data.maxGrandTotalDiscountPercentage = 10;
    data.maxGrandTotalDiscountAmount = 50;
    data.currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("Egyptian Pound"));
    data.updateItemStockIntervalInMinutes = 5;
    data.offlineMaximumCustomerCreditLimit = 1000;
    data.defaultCountryCode = QStringLiteral("eg");
    data.warehouse = QStringLiteral("Main Store");
    data.salesTaxes = {SalesTax(QStringLiteral("VAT"), QStringLiteral("VAT 14%"), 14, false)};
    data.paymentMethods = {POSPaymentMethod(QStringLiteral("Cash"), QStringLiteral("Cash"), true),
                           POSPaymentMethod(QStringLiteral("Card"), QStringLiteral("Card"), false)};
    data.itemGroups = {LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"))};
    data.customerGroups = {LocalizedObject(QStringLiteral("Retail"), QStringLiteral("Retail")),
                           LocalizedObject(QStringLiteral("Contracting company"), QStringLiteral("Contracting company"))};
    return data;
}

inline POSCustomerPtr customer(const QString &id, const QString &title, double creditLimit = 0)
{
    auto result = std::make_shared<POSCustomer>(id, title, 0, creditLimit);
    // One of the customer groups that profileData() lists, so the two must change together.
    result->customerGroup = LocalizedObject(QStringLiteral("Retail"), QStringLiteral("Retail"));
    result->customerType = LocalizedObject(QStringLiteral("Individual"), QStringLiteral("Individual"));
    result->territory = LocalizedObject(QStringLiteral("Cairo"), QStringLiteral("Cairo"));
    return result;
}

// The shift id is fixed, so shifts stored for two users through openShiftOf share the id
// "SHIFT-1".
inline POSOpenShift openShift()
{
    POSOpenShift shift;
    shift.openShiftId = QStringLiteral("SHIFT-1");
    shift.profile.id = kProfile;
    shift.profile.title = QStringLiteral("Main till");
    shift.profile.currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("Egyptian Pound"));
    return shift;
}

inline void storeProfile(POSSessionManager &manager, const POSProfileData &data = profileData())
{
    auto repository = await(manager.databaseController().getPOSProfileRepository());
    await(repository->savePOSProfileSetting(data));
}

inline void openShiftOf(POSSessionManager &manager, const QString &userId = kUser)
{
    auto repository = await(manager.databaseController().getPOSShiftRepository());
    await(repository->createShift(userId, openShift()));
}

// A manager whose user has an open shift on a stored profile, and its session.
struct Till
{
    // Declared first because the manager is built from its path. Members are destroyed in reverse,
    // so the session and then the manager go before the folder is deleted.
    QTemporaryDir folder;
    std::unique_ptr<POSSessionManager> manager =
        std::make_unique<POSSessionManager>(QStringLiteral("acme"), kUser, nullptr, folder.path());
    POSSessionPtr session;

    // The customers are stored first, so a default customer among them is found.
    explicit Till(const POSProfileData &data = profileData(), const QList<POSCustomerPtr> &customers = {})
    {
        if (!customers.isEmpty())
            await(await(manager->databaseController().getCustomerRepository())->saveCustomers(customers));
        storeProfile(*manager, data);
        openShiftOf(*manager);
        // Comes last, so that the session opens on the customers, profile and shift stored above.
        session = await(manager->ensureSessionOpened()).value();
    }
};

} // namespace POSSessionFixture
