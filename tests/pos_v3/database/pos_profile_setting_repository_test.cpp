/*
 * Saves till profiles through the settings repository and checks what comes back, either by
 * loading them again or by reading the tables with plain SQL. The repositories a test makes work
 * on the fixture's one database, so rows saved through one can be read through the next. Lists
 * such as taxes and groups are checked for rows added, kept and removed, and a second profile
 * shows that rows belonging to another are left alone. A default customer is a separate row, so it
 * has to be stored before a profile naming it is loaded. The last test goes through the database
 * controller instead of the fixture.
 */
#include "pos_v3/database/pos_database_controller.h"
#include "pos_v3/database/repositories/pos_profile_setting_repository.h"
#include "pos_store_fixture.h"
#include "support/await.h"

namespace {

// Writes each object as id=title in list order, so a mismatch prints as readable text. Both
// optionals are dereferenced unchecked, so every object passed in must have an id and a title.
QStringList objectIdsAndTitles(const QList<LocalizedObject> &values)
{
    QStringList texts;
    for (const auto &value : values)
        texts << *value.id + QLatin1Char('=') + *value.title;
    return texts;
}

// Derives the title from the id, so "B" gets the title "B title". Order and repeats are kept,
// which the customer group test needs when it passes A, B, A.
QList<LocalizedObject> groups(const QStringList &ids)
{
    QList<LocalizedObject> values;
    for (const QString &id : ids)
        values.append(LocalizedObject(id, id + QStringLiteral(" title")));
    return values;
}

// Fills part of the profile and leaves the rest at the model's defaults. The currency test depends
// on deviceName and allowItemRateEditOnReturnInvoice staying unset here, because it expects both
// to load as nullopt.
POSProfileData profile(const QString &id)
{
    POSProfileData data;
    data.id = id;
    data.allowGrandTotalDiscount = true;
    data.maxGrandTotalDiscountPercentage = 12.5;
    data.maxGrandTotalDiscountAmount = 40;
    data.allowPartialPayment = true;
    data.currency = LocalizedObject(QStringLiteral("EGP-ID"), QStringLiteral("EGP"));
    data.receiptPrintFormat = QStringLiteral("<p>{{total}}</p>");
    data.updateItemStockIntervalInMinutes = 15;
    data.offlineMaximumCustomerCreditLimit = 1000;
    data.hideUnavailableItems = true;
    data.defaultCountryCode = QStringLiteral("EG");
    data.validateOnChange = true;
    data.warehouse = QStringLiteral("Main Store");
    // The test that resends changed lists for POS-1 counts on these values for POS-2: two taxes,
    // the first at a rate of 14.
    data.salesTaxes = {SalesTax(QStringLiteral("VAT"), QStringLiteral("VAT 14%"), 14, false),
                       SalesTax(QStringLiteral("STAMP"), QStringLiteral("Stamp"), 1, true)};
    data.paymentMethods = {POSPaymentMethod(QStringLiteral("Cash"), QStringLiteral("Cash"), true),
                           POSPaymentMethod(QStringLiteral("Card"), QStringLiteral("Card"), false)};
    data.itemGroups = groups({QStringLiteral("Drugs"), QStringLiteral("Cosmetics")});
    data.customerGroups = groups({QStringLiteral("Retail")});
    data.itemGroupsRestrictedInReturn = {LocalizedObject(QStringLiteral("Fridge"), QStringLiteral("Refrigerated"))};
    return data;
}

class POSProfileSettingRepositoryTest : public POSStoreTest
{
protected:
    // Each call makes a new repository, so a value saved through one and loaded through another
    // has to travel by way of the shared database. The language given here is the key under which
    // the currency title is later found.
    POSProfileSettingRepository repository()
    {
        return POSProfileSettingRepository(m_database, std::make_unique<POSCustomerRepository>(m_database),
                                           QStringLiteral("en"));
    }

    // A missing profile is recorded as a failure and the caller carries on with a default one. A
    // fatal ASSERT cannot be used here, since it returns without a value from a function that must
    // return one.
    POSProfileData load(const QString &id)
    {
        const auto data = await(repository().getProfileSettings(id));
        EXPECT_TRUE(data.has_value());
        return data.value_or(POSProfileData());
    }

    // Saves the customer WALKIN so that a profile can name it as its default. The group id doubles
    // as the group's title.
    void storeDefaultCustomer(const QString &groupId)
    {
        auto walkIn = std::make_shared<POSCustomer>(QStringLiteral("WALKIN"), QStringLiteral("Walk-in"), 0, 0);
        walkIn->customerGroup = LocalizedObject(groupId, groupId);
        await(POSCustomerRepository(m_database).saveCustomers({walkIn}));
    }
};

// Every field of the profile as text, so a swapped, dropped or inverted one shows by name.
QStringList profileFields(const POSProfileData &data)
{
    // Gives 1, 0 or none, so an optional flag that comes back unset is told apart from one stored
    // as false.
    const auto flag = [](std::optional<bool> value) { return value ? QString::number(*value) : QStringLiteral("none"); };
    // Doubles pass through QString::number, which keeps six significant digits by default: 999.75
    // comes out in full, but values differing only beyond that would compare equal. The default
    // customer is listed by id and title, so its group plays no part in the comparison.
    QStringList fields{
        "id=" + data.id,
        "allowGrandTotalDiscount=" + flag(data.allowGrandTotalDiscount),
        "maxGrandTotalDiscountPercentage=" + QString::number(data.maxGrandTotalDiscountPercentage),
        "maxGrandTotalDiscountAmount=" + QString::number(data.maxGrandTotalDiscountAmount),
        "allowSupervisorToBypassInvoiceGrandTotalDiscount=" + flag(data.allowSupervisorToBypassInvoiceGrandTotalDiscount),
        "forceOnlineMode=" + flag(data.forceOnlineMode),
        "allowPartialPayment=" + flag(data.allowPartialPayment),
        "allowItemRateEditOnSales=" + flag(data.allowItemRateEditOnSales),
        "allowItemRateEditOnReturnItem=" + flag(data.allowItemRateEditOnReturnItem),
        "allowItemRateEditOnReturnInvoice=" + flag(data.allowItemRateEditOnReturnInvoice),
        "deviceName=" + data.deviceName.value_or("none"),
        "currency=" + data.currency.id.value_or("none") + '/' + data.currency.title.value_or("none"),
        "defaultCustomer=" + (data.defaultCustomer ? *data.defaultCustomer->id + '/' + *data.defaultCustomer->title : "none"),
        "itemGroupsRestrictedInReturn=" + objectIdsAndTitles(data.itemGroupsRestrictedInReturn).join(','),
        "receiptPrintFormat=" + data.receiptPrintFormat,
        "updateItemStockIntervalInMinutes=" + QString::number(data.updateItemStockIntervalInMinutes),
        "offlineMaximumCustomerCreditLimit=" + QString::number(data.offlineMaximumCustomerCreditLimit),
        "itemGroups=" + objectIdsAndTitles(data.itemGroups).join(','),
        "hideUnavailableItems=" + flag(data.hideUnavailableItems),
        "customerGroups=" + objectIdsAndTitles(data.customerGroups).join(','),
        "defaultCountryCode=" + data.defaultCountryCode,
        "validateOnChange=" + flag(data.validateOnChange),
        "warehouse=" + data.warehouse,
    };
    // One entry per tax in list order, so the number and order of taxes are compared too. The
    // title "VAT 14%" survives the later arg calls because its percent sign is followed by a
    // slash, not a digit: the result is salesTax=VAT/VAT 14%/14/0 when the tax is not included.
    for (const SalesTax &tax : data.salesTaxes)
        fields << QStringLiteral("salesTax=%1/%2/%3/%4").arg(*tax.id, *tax.title).arg(tax.rate).arg(tax.isIncluded);
    for (const POSPaymentMethod &method : data.paymentMethods)
        fields << QStringLiteral("paymentMethod=%1/%2/%3").arg(*method.id, *method.title).arg(method.allowInReturns);
    return fields;
}

// Flags alternate, and the second profile inverts them, so each flag is seen both ways and no two
// neighbours can be swapped unseen; every other field holds a value of its own.
POSProfileData profileWithEveryField(bool firstFlag)
{
    POSProfileData data;
    bool next = firstFlag;
    // Returns the current value and leaves its opposite for the next call, so the order of the
    // calls decides what each flag gets. Starting from true, the first three assignments give
    // true, false, true; a flag added in the middle flips all those after it.
    const auto flag = [&next] { return std::exchange(next, !next); };
    // Different ids keep the second profile from overwriting the first.
    data.id = firstFlag ? "POS-A" : "POS-B";
    data.allowGrandTotalDiscount = flag();
    data.maxGrandTotalDiscountPercentage = 12.5;
    data.maxGrandTotalDiscountAmount = 40.25;
    data.allowSupervisorToBypassInvoiceGrandTotalDiscount = flag();
    data.forceOnlineMode = flag();
    data.allowPartialPayment = flag();
    data.allowItemRateEditOnSales = flag();
    data.allowItemRateEditOnReturnItem = flag();
    data.allowItemRateEditOnReturnInvoice = flag();
    data.deviceName = "Till 7";
    data.currency = LocalizedObject("EGP-ID", "Egyptian pound");
    // Must agree with the id and title that storeDefaultCustomer saves, because the loaded profile
    // takes its customer from the stored customer row.
    data.defaultCustomer = std::make_shared<POSCustomer>("WALKIN", "Walk-in", 0, 0);
    data.itemGroupsRestrictedInReturn = {LocalizedObject("Fridge", "Refrigerated")};
    data.receiptPrintFormat = "<p>{{total}}</p>";
    // Elements of a braced list are evaluated left to right, so the two flags fall in a fixed
    // order: for POS-A, VAT takes the eighth value, false, and STAMP the ninth, true.
    data.salesTaxes = {SalesTax("VAT", "VAT 14%", 14, flag()), SalesTax("STAMP", "Stamp", 1.5, flag())};
    // The titles differ from the ids, so reading one column in place of the other would show.
    data.paymentMethods = {POSPaymentMethod("Cash", "Cash money", flag()), POSPaymentMethod("Card", "Visa", flag())};
    data.updateItemStockIntervalInMinutes = 17;
    data.offlineMaximumCustomerCreditLimit = 999.75;
    // Stored groups have no titles: their ids stand in.
    data.itemGroups = {LocalizedObject("Drugs", "Drugs"), LocalizedObject("Cosmetics", "Cosmetics")};
    data.hideUnavailableItems = flag();
    data.customerGroups = {LocalizedObject("Retail", "Retail")};
    data.defaultCountryCode = "EG";
    data.validateOnChange = flag();
    data.warehouse = "Main Store";
    return data;
}

TEST_F(POSProfileSettingRepositoryTest, EveryFieldOfTheProfileReadsBackAsSaved)
{
    storeDefaultCustomer(QStringLiteral("Retail"));
    // A flag that always came back with the same value would pass one round and fail the other.
    for (const bool firstFlag : {true, false}) {
        const POSProfileData data = profileWithEveryField(firstFlag);
        await(repository().savePOSProfileSetting(data));
        EXPECT_EQ(profileFields(load(data.id)), profileFields(data));
    }
}

// The settings row holds only the currency's id. The title goes to the translation table under the
// repository's language and that id, and loading has to join the two again.
TEST_F(POSProfileSettingRepositoryTest, TheCurrencyIsStoredByIdWithItsTitleBesideIt)
{
    await(repository().savePOSProfileSetting(profile(QStringLiteral("POS-1"))));
    EXPECT_EQ(texts(QStringLiteral("SELECT currency FROM POSProfileSettingsEntity")), QStringList{"EGP-ID"});
    EXPECT_EQ(texts(QStringLiteral("SELECT translationValue FROM POSTranslationEntity WHERE languageKey = 'en' "
                                   "AND translationKey = 'EGP-ID'")),
              QStringList{"EGP"});
    const POSProfileData stored = load(QStringLiteral("POS-1"));
    EXPECT_EQ(stored.currency.id, QStringLiteral("EGP-ID"));
    EXPECT_EQ(stored.currency.title, QStringLiteral("EGP"));
    // Fields that were never set must come back as unset, not as false or an empty text.
    EXPECT_EQ(stored.allowItemRateEditOnReturnInvoice, std::nullopt);
    EXPECT_EQ(stored.deviceName, std::nullopt);
}

// Compares the row keys of six tables before and after a second save with the same ids. The keys
// are autoincrement values, which are not handed out twice, so rows that were deleted and inserted
// again would show new ones.
TEST_F(POSProfileSettingRepositoryTest, SavingTwiceKeepsOneSettingsRowAndEveryKey)
{
    auto settings = repository();
    await(settings.savePOSProfileSetting(profile(QStringLiteral("POS-1"))));
    // Joins a table's keys into one text, such as 1,2 for two rows. The inner query sorts them
    // first, so the text does not depend on the order in which the table is scanned.
    const QString keysSql = QStringLiteral("SELECT group_concat(dbId) FROM (SELECT dbId FROM %1 ORDER BY dbId)");
    // profile() supplies at least one row for each of these tables, so the comparison does not
    // rest on empty results.
    const QStringList tables{"POSProfileSettingsEntity", "SalesTaxEntity", "POSPaymentMethodEntity",
                             "POSProfileItemGroupEntity", "POSProfileCustomerGroupEntity",
                             "POSItemGroupRestrictedReturnEntity"};
    QStringList before;
    for (const QString &table : tables)
        before << texts(keysSql.arg(table));

    auto again = profile(QStringLiteral("POS-1"));
    // One changed value proves that the second save wrote something; otherwise a save that did
    // nothing would keep the keys as well.
    again.warehouse = QStringLiteral("Branch Store");
    await(settings.savePOSProfileSetting(again));

    QStringList after;
    for (const QString &table : tables)
        after << texts(keysSql.arg(table));
    EXPECT_EQ(after, before);
    EXPECT_EQ(count(QStringLiteral("POSProfileSettingsEntity")), 1);
    EXPECT_EQ(load(QStringLiteral("POS-1")).warehouse, QStringLiteral("Branch Store"));
}

TEST_F(POSProfileSettingRepositoryTest, ListsSentAgainTakeTheServicesValues)
{
    auto settings = repository();
    await(settings.savePOSProfileSetting(profile(QStringLiteral("POS-1"))));
    await(settings.savePOSProfileSetting(profile(QStringLiteral("POS-2"))));

    // Against the first save, VAT and Cash change in place, STAMP and Card are gone, and Wallet is
    // new.
    auto changed = profile(QStringLiteral("POS-1"));
    changed.salesTaxes = {SalesTax(QStringLiteral("VAT"), QStringLiteral("VAT 15%"), 15, true)};
    changed.paymentMethods = {POSPaymentMethod(QStringLiteral("Cash"), QStringLiteral("Cash money"), false),
                              POSPaymentMethod(QStringLiteral("Wallet"), QStringLiteral("Wallet"), true)};
    // Rows of this table are unique by id alone and have no profile column, unlike taxes and
    // payment methods. The checks on POS-2 below therefore cover only the latter two.
    changed.itemGroupsRestrictedInReturn = {LocalizedObject(QStringLiteral("Fridge"), QStringLiteral("Cold chain")),
                                            LocalizedObject(QStringLiteral("Narcotics"), QStringLiteral("Narcotics"))};
    await(settings.savePOSProfileSetting(changed));

    const POSProfileData stored = load(QStringLiteral("POS-1"));
    // A size of 1 shows that STAMP was removed. The assertion is fatal because the lines below
    // index into the list.
    ASSERT_EQ(stored.salesTaxes.size(), 1);
    EXPECT_EQ(stored.salesTaxes[0].title, QStringLiteral("VAT 15%"));
    EXPECT_EQ(stored.salesTaxes[0].rate, 15);
    EXPECT_TRUE(stored.salesTaxes[0].isIncluded);
    ASSERT_EQ(stored.paymentMethods.size(), 2);
    EXPECT_EQ(stored.paymentMethods[0].title, QStringLiteral("Cash money"));
    EXPECT_FALSE(stored.paymentMethods[0].allowInReturns);
    EXPECT_EQ(stored.paymentMethods[1].id, QStringLiteral("Wallet"));
    EXPECT_EQ(objectIdsAndTitles(stored.itemGroupsRestrictedInReturn),
              QStringList({"Fridge=Cold chain", "Narcotics=Narcotics"}));

    // The other profile keeps its own rows of the same ids.
    const POSProfileData other = load(QStringLiteral("POS-2"));
    EXPECT_EQ(other.salesTaxes.size(), 2);
    EXPECT_EQ(other.salesTaxes[0].rate, 14);
    EXPECT_EQ(other.paymentMethods.size(), 2);
}

TEST_F(POSProfileSettingRepositoryTest, CustomerGroupsFollowTheListAndLeaveOtherProfilesAlone)
{
    auto settings = repository();
    await(settings.savePOSProfileCustomerGroups(QStringLiteral("POS-1"), groups({"B", "C"})));
    await(settings.savePOSProfileCustomerGroups(QStringLiteral("POS-2"), groups({"B"})));
    // The key of B is remembered to show later that its row was kept, not replaced. value(0) gives
    // an empty text if the row is missing, where plain indexing would run past the end.
    const QString keyOfB = texts(QStringLiteral("SELECT dbId FROM POSProfileCustomerGroupEntity WHERE posProfile = "
                                                "'POS-1' AND customerGroup = 'B'"))
                               .value(0);

    // A is new, B stays and C has to go. The repeated A must end up as one row, as the table
    // allows a group only once per profile.
    await(settings.savePOSProfileCustomerGroups(QStringLiteral("POS-1"), groups({"A", "B", "A"})));
    EXPECT_EQ(texts(QStringLiteral("SELECT customerGroup FROM POSProfileCustomerGroupEntity WHERE posProfile = "
                                   "'POS-1' ORDER BY customerGroup")),
              QStringList({"A", "B"}));
    EXPECT_EQ(texts(QStringLiteral("SELECT dbId FROM POSProfileCustomerGroupEntity WHERE posProfile = 'POS-1' AND "
                                   "customerGroup = 'B'")),
              QStringList({keyOfB}));

    // An empty list means no groups, not "leave as is": the rows of POS-1 go while the one of
    // POS-2 stays.
    await(settings.savePOSProfileCustomerGroups(QStringLiteral("POS-1"), {}));
    EXPECT_EQ(count(QStringLiteral("POSProfileCustomerGroupEntity"), QStringLiteral("posProfile = 'POS-1'")), 0);
    EXPECT_EQ(count(QStringLiteral("POSProfileCustomerGroupEntity"), QStringLiteral("posProfile = 'POS-2'")), 1);
}

// A save that fails part of the way must leave the earlier groups in place, with neither A added
// nor B and C removed.
TEST_F(POSProfileSettingRepositoryTest, AFailedCustomerGroupInsertKeepsTheGroupsItWouldHaveDeleted)
{
    auto settings = repository();
    await(settings.savePOSProfileCustomerGroups(QStringLiteral("POS-1"), groups({"B", "C"})));
    // ABORT undoes only the statement that raised it. Taking back what earlier statements of the
    // same save did is up to the repository's transaction.
    exec(QStringLiteral("CREATE TRIGGER refuse_bad BEFORE INSERT ON POSProfileCustomerGroupEntity "
                           "WHEN NEW.customerGroup = 'BAD' BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    EXPECT_TRUE(awaitFailure(settings.savePOSProfileCustomerGroups(QStringLiteral("POS-1"), groups({"A", "BAD"}))));
    EXPECT_EQ(texts(QStringLiteral("SELECT customerGroup FROM POSProfileCustomerGroupEntity ORDER BY customerGroup")),
              QStringList({"B", "C"}));
}

TEST_F(POSProfileSettingRepositoryTest, MissingRowsGiveNoProfileOrNoDefaultCustomer)
{
    auto settings = repository();
    EXPECT_EQ(await(settings.getProfileSettings(QStringLiteral("POS-9"))), std::nullopt);

    auto data = profile(QStringLiteral("POS-1"));
    // This customer is never saved, so the settings row names an id with no customer behind it.
    // Loading must give a null customer and still return the profile.
    data.defaultCustomer = std::make_shared<POSCustomer>(QStringLiteral("GONE"), QStringLiteral("Gone"), 0, 0);
    data.salesTaxes.clear();
    data.paymentMethods.clear();
    data.itemGroups.clear();
    data.customerGroups.clear();
    // The counterpart of the unset case in the currency test: a stored false must load as false,
    // which nullopt does not compare equal to.
    data.allowItemRateEditOnReturnInvoice = false;
    await(settings.savePOSProfileSetting(data));

    const POSProfileData stored = load(QStringLiteral("POS-1"));
    EXPECT_FALSE(stored.defaultCustomer);
    EXPECT_EQ(stored.allowItemRateEditOnReturnInvoice, false);
    EXPECT_TRUE(stored.salesTaxes.isEmpty());
    EXPECT_TRUE(stored.paymentMethods.isEmpty());
    EXPECT_TRUE(stored.itemGroups.isEmpty());
    EXPECT_TRUE(stored.customerGroups.isEmpty());
}

TEST_F(POSProfileSettingRepositoryTest, DefaultCustomerWithAnUnstoredGroupStillLoads)
{
    // The customer exists but no row is stored here for its group. The customer must still load
    // and keep the group's id, so a lookup that drops customers without a matching group row would
    // fail this test.
    storeDefaultCustomer(QStringLiteral("Gone group"));
    auto data = profile(QStringLiteral("POS-1"));
    data.defaultCustomer = std::make_shared<POSCustomer>(QStringLiteral("WALKIN"), QStringLiteral("Walk-in"), 0, 0);
    await(repository().savePOSProfileSetting(data));

    const POSProfileData stored = load(QStringLiteral("POS-1"));
    ASSERT_TRUE(stored.defaultCustomer);
    EXPECT_EQ(stored.defaultCustomer->customerGroup.id, QStringLiteral("Gone group"));
}

// The title is needed for the translation row, so a currency without one makes the save fail. The
// count then shows that no settings row was left behind.
TEST_F(POSProfileSettingRepositoryTest, AProfileWithoutCurrencyTitleIsRefusedBeforeAnyWrite)
{
    auto data = profile(QStringLiteral("POS-1"));
    data.currency.title.reset();
    EXPECT_TRUE(awaitFailure(repository().savePOSProfileSetting(data)));
    EXPECT_EQ(count(QStringLiteral("POSProfileSettingsEntity")), 0);
}

TEST(POSProfileRepositoryFactory, ControllerHandsOutAWorkingRepository)
{
    // Declared before the controller so that it is destroyed after it, and the directory outlives
    // the database kept in it.
    QTemporaryDir dir;
    POSDatabaseController controller(QStringLiteral("factory"), dir.path());
    auto settings = await(controller.getPOSProfileRepository());
    await(settings->savePOSProfileSetting(profile(QStringLiteral("POS-1"))));
    EXPECT_TRUE(await(settings->getProfileSettings(QStringLiteral("POS-1"))).has_value());
    // A new database holds no cities, so an empty list shows that the lookups repository can query
    // its tables.
    auto lookups = await(controller.getLookupsRepository());
    EXPECT_TRUE(await(lookups->getCities()).isEmpty());
}

} // namespace
