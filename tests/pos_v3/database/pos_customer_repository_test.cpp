/*
 * Runs POSCustomerRepository against the fixture's m_database and checks both what the repository
 * reads back and which rows lie in the tables. The fixture first stores lookups such as groups,
 * countries and cities, since a customer read back takes its titles from them. Many tests then
 * save the two customers built by page(), change something, and compare keys, counts or texts. Ids
 * such as ALX, VIP and FRA are not among those lookups, which lets the fallback to the bare id be
 * tested. Calls are run to their end with await, or with awaitFailure where a refusal is expected.
 */
#include "pos_v3/database/repositories/pos_customer_repository.h"
#include "pos_v3/database/repositories/pos_lookups_repository.h"
#include "pos_store_fixture.h"
#include "support/await.h"
#include "support/log_capture.h"

namespace {

// The country and city carry their ids as titles and the country code is left empty. A proper
// title or code in a customer read back, such as "Cairo" or "EG", must therefore have come from
// the lookup tables and not from this object.
CustomerAddress address(const QString &addressId, const QString &customerId, const QString &cityId,
                        std::optional<QString> areaId = std::nullopt)
{
    CustomerAddress value;
    value.addressId = addressId;
    value.customerId = customerId;
    value.country = Country(QStringLiteral("EGY"), QStringLiteral("EGY"), QString());
    value.city = POSCity(cityId, cityId, QStringLiteral("EGY"));
    if (areaId)
        value.area = POSArea(areaId, areaId, cityId);
    value.addressType = QStringLiteral("Billing");
    value.addressTitle = QStringLiteral("Home");
    value.addressLine1 = QStringLiteral("1 Nile St");
    return value;
}

POSCustomerPtr customer(const QString &id, const QString &title, const QString &group = QStringLiteral("Retail"))
{
    auto value = std::make_shared<POSCustomer>(id, title, 10.0, 500.0);
    value->phone = QStringLiteral("0100") + id;
    value->email = id.toLower() + QStringLiteral("@mail.test");
    value->customerGroup = LocalizedObject(group, group);
    value->customerType = LocalizedObject(QStringLiteral("Individual"), QStringLiteral("Individual"));
    value->territory = LocalizedObject(QStringLiteral("Egypt"), QStringLiteral("Egypt"));
    value->mobileNumbers = QList<POSCustomerPhone>{};
    value->emails = QList<POSCustomerEmail>{};
    value->addresses = QList<CustomerAddress>{};
    return value;
}

class POSCustomerRepositoryTest : public POSStoreTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because the lookups repository on the next line is built on
        // the inherited m_database.
        POSStoreTest::SetUp();
        POSLookupsRepository lookups(m_database);
        // Lookup titles differ from their ids here, while customer() uses the id for both. A test
        // can thus tell a looked-up "Retail customers" from the "Retail" that was handed in.
        await(lookups.saveCustomerGroups({{QStringLiteral("Retail"), QStringLiteral("Retail customers")},
                                          {QStringLiteral("Wholesale"), QStringLiteral("Wholesale customers")}}));
        await(lookups.saveCustomerTypes({{QStringLiteral("Individual"), QStringLiteral("Person")}}));
        await(lookups.saveTerritories({{QStringLiteral("Egypt"), QStringLiteral("All Egypt")}}));
        POSCountryEntity egypt;
        egypt.code = QStringLiteral("EG");
        egypt.id = QStringLiteral("EGY");
        egypt.title = QStringLiteral("Egypt");
        await(lookups.saveCountries({egypt}));
        POSCityEntity cairo;
        cairo.countryId = QStringLiteral("EGY");
        cairo.id = QStringLiteral("CAI");
        cairo.title = QStringLiteral("Cairo");
        // Cairo is the one city stored. The address A2 in page() points to ALX, so it has no city
        // row to take a title from.
        await(lookups.saveCities({cairo}));
        POSAreaEntity maadi;
        maadi.cityId = QStringLiteral("CAI");
        maadi.id = QStringLiteral("MAA");
        maadi.title = QStringLiteral("Maadi");
        await(lookups.saveAreas({maadi}));
    }

    POSCustomerRepository repository() { return POSCustomerRepository(m_database); }

    // Returns titles in the order the repository delivers them, so comparing the list checks the
    // sorting as well as the matches. This overload needs an offset and a text; page() without
    // arguments builds customers instead.
    QStringList page(int offset, const QString &text, CustomerFilters filters = {}, QStringList groups = {})
    {
        QStringList titles;
        for (const auto &found : await(repository().loadCustomerPage(offset, text, std::move(filters), std::move(groups))))
            titles << *found->title;
        return titles;
    }

    // Two customers sharing a phone and an e-mail, each with an address.
    QList<POSCustomerPtr> page()
    {
        // Objects are built anew on every call, so a test may alter its copy or save the page
        // twice without one save seeing changes made to the other. Saved once, the page gives 2
        // customers, 3 phones (C1/0111, C1/0222, C2/0111), 2 e-mails and 2 addresses; the counts
        // in the tests below rest on these numbers.
        auto first = customer(QStringLiteral("C1"), QStringLiteral("Amal"));
        first->mobileNumbers = QList<POSCustomerPhone>{{QStringLiteral("C1"), QStringLiteral("0111")},
                                                       {QStringLiteral("C1"), QStringLiteral("0222")}};
        first->emails = QList<POSCustomerEmail>{{QStringLiteral("C1"), QStringLiteral("family@mail.test")}};
        first->addresses = QList<CustomerAddress>{address(QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("CAI"),
                                                          QStringLiteral("MAA"))};
        auto second = customer(QStringLiteral("C2"), QStringLiteral("Bassem"));
        second->mobileNumbers = QList<POSCustomerPhone>{{QStringLiteral("C2"), QStringLiteral("0111")}};
        second->emails = QList<POSCustomerEmail>{{QStringLiteral("C2"), QStringLiteral("family@mail.test")}};
        second->addresses = QList<CustomerAddress>{address(QStringLiteral("A2"), QStringLiteral("C2"), QStringLiteral("ALX"))};
        return {first, second};
    }

    // The keys are sorted so that lists taken at two moments can be compared directly. The table
    // name is put into the text because SQL cannot bind a table name as a parameter.
    QStringList keys(const QString &table)
    {
        return texts(QStringLiteral("SELECT dbId FROM %1 ORDER BY dbId").arg(table));
    }
};

// Compares row keys and not just counts: deleting and inserting again could leave the counts
// unchanged while giving the rows new keys.
TEST_F(POSCustomerRepositoryTest, SavingAPageTwiceKeepsOneRowPerCustomerPhoneEmailAndAddress)
{
    auto customers = repository();
    await(customers.saveCustomers(page()));
    const QStringList tables{QStringLiteral("POSCustomerEntity"), QStringLiteral("POSCustomerPhoneEntity"),
                             QStringLiteral("POSCustomerEmailEntity"), QStringLiteral("CustomerAddressEntity")};
    QList<QStringList> firstKeys;
    // The keys are noted between the two saves, as the second save must leave them as they are.
    for (const QString &table : tables)
        firstKeys << keys(table);

    await(customers.saveCustomers(page()));

    for (qsizetype i = 0; i < tables.size(); ++i)
        EXPECT_EQ(keys(tables[i]), firstKeys[i]) << tables[i].toStdString();
    EXPECT_EQ(count(QStringLiteral("POSCustomerEntity")), 2);
    // A shared phone and a shared e-mail are kept once for each customer.
    EXPECT_EQ(count(QStringLiteral("POSCustomerPhoneEntity")), 3);
    EXPECT_EQ(count(QStringLiteral("POSCustomerEmailEntity")), 2);
    EXPECT_EQ(count(QStringLiteral("CustomerAddressEntity")), 2);
}

// An e-mail belongs to a pair of customer and address. If it were unique by its text alone, the
// second customer's save would take it from the first or be refused.
TEST_F(POSCustomerRepositoryTest, AnEmailSharedByTwoCustomersStaysWithBoth)
{
    auto customers = repository();
    await(customers.saveCustomers(page()));
    for (const char *id : {"C1", "C2"}) {
        const auto stored = await(customers.getCustomerById(QString::fromLatin1(id)));
        ASSERT_TRUE(stored);
        // Stops the test on a wrong size, since front() on an empty list is undefined.
        ASSERT_EQ(stored->emails->size(), 1) << id;
        EXPECT_EQ(stored->emails->front().email, QStringLiteral("family@mail.test"));
    }
}

TEST_F(POSCustomerRepositoryTest, StoredCustomerReadsBackWithLookupsAndLists)
{
    auto customers = repository();
    await(customers.saveCustomers(page()));

    const auto amal = await(customers.getCustomerById(QStringLiteral("C1")));
    ASSERT_TRUE(amal);
    EXPECT_EQ(amal->title, QStringLiteral("Amal"));
    EXPECT_EQ(amal->phone, QStringLiteral("0100C1"));
    // customer() saved this group with the title "Retail", so the longer title shows that the
    // lookup row wins over the title handed in.
    EXPECT_EQ(amal->customerGroup.title, QStringLiteral("Retail customers"));
    EXPECT_EQ(amal->customerType.title, QStringLiteral("Person"));
    EXPECT_EQ(amal->territory.title, QStringLiteral("All Egypt"));
    EXPECT_EQ(amal->totalUnpaidAmountOffline(), 10.0);
    // Derived from the two stored amounts: 500 - 10 = 490.
    EXPECT_EQ(amal->availableCredit(), 490.0);
    ASSERT_EQ(amal->mobileNumbers->size(), 2);
    EXPECT_EQ(amal->mobileNumbers->at(1).phone, QStringLiteral("0222"));
    ASSERT_EQ(amal->addresses->size(), 1);
    const CustomerAddress &home = amal->addresses->front();
    // The address was saved with an empty country code, so "EG" comes from the stored country
    // whose id is EGY.
    EXPECT_EQ(home.country.code, QStringLiteral("EG"));
    EXPECT_EQ(home.city.title, QStringLiteral("Cairo"));
    ASSERT_TRUE(home.area);
    EXPECT_EQ(home.area->title, QStringLiteral("Maadi"));

    // A city that is not stored stands under its id; no area id, no area.
    const auto bassem = await(customers.getCustomerById(QStringLiteral("C2")));
    const CustomerAddress &other = bassem->addresses->front();
    EXPECT_EQ(other.city.id, QStringLiteral("ALX"));
    EXPECT_EQ(other.city.title, QStringLiteral("ALX"));
    EXPECT_EQ(other.city.countryId, QStringLiteral("EGY"));
    EXPECT_FALSE(other.area);

    // An unknown id is not a failure: the call completes and its result tests false.
    EXPECT_FALSE(await(customers.getCustomerById(QStringLiteral("nobody"))));
}

// Every field of the customer and of its phones, e-mails and addresses as text; lookups carry the
// stored titles of their ids.
QStringList customerFields(const POSCustomer &value)
{
    // An absent value becomes "none", which keeps it apart from a present but empty string.
    const auto text = [](const std::optional<QString> &field) { return field.value_or(QStringLiteral("none")); };
    const auto titled = [&text](const LocalizedObject &object) { return text(object.id) + '/' + text(object.title); };
    // Each text starts with its field's name, so a failed comparison shows which field differs.
    // QString::number keeps six significant digits by default: 12.75 and 800.5 come out whole, but
    // 1234567.5 would turn into 1.23457e+06. Amounts used with this helper should therefore stay
    // within six digits.
    QStringList fields{"id=" + text(value.id),
                       "title=" + text(value.title),
                       "phone=" + text(value.phone),
                       "email=" + text(value.email),
                       "profilePicturePath=" + text(value.profilePicturePath),
                       "customerGroup=" + titled(value.customerGroup),
                       "customerType=" + titled(value.customerType),
                       "territory=" + titled(value.territory),
                       "nationalId=" + text(value.nationalId),
                       "totalUnpaidAmountOffline=" + QString::number(value.totalUnpaidAmountOffline()),
                       "creditLimit=" + QString::number(value.creditLimit),
                       "notes=" + text(value.notes),
                       "cardNumber=" + text(value.cardNumber)};
    // An absent list and an empty one both add nothing here, so this comparison does not tell them
    // apart.
    for (const POSCustomerPhone &phone : value.mobileNumbers.value_or(QList<POSCustomerPhone>()))
        fields << "mobileNumber=" + phone.customerId + '/' + phone.phone;
    for (const POSCustomerEmail &email : value.emails.value_or(QList<POSCustomerEmail>()))
        fields << "email=" + email.customerId + '/' + email.email;
    // Gives one text for each address. The address in the test below becomes
    // A9|C9|EGY/Egypt|EG|CAI/Cairo|EGY|MAA/Maadi/CAI|Shipping|Office|9 Road 9|Floor 3; without an
    // area, the seventh part would be "none".
    for (const CustomerAddress &address : value.addresses.value_or(QList<CustomerAddress>()))
        fields << "address=" + QStringList{text(address.addressId), address.customerId, titled(address.country),
                                           address.country.code, titled(address.city), address.city.countryId,
                                           address.area ? titled(*address.area) + '/' + address.area->cityId : "none",
                                           address.addressType, address.addressTitle, address.addressLine1,
                                           text(address.addressLine2)}
                                   .join('|');
    return fields;
}

// Fills the optional fields that customer() leaves unset, then compares the whole customer as
// text. A field added to the customer is covered only once it is set here and listed in
// customerFields.
TEST_F(POSCustomerRepositoryTest, EveryFieldOfACustomerReadsBackAsSaved)
{
    auto nadia = std::make_shared<POSCustomer>(QStringLiteral("C9"), QStringLiteral("Nadia"), 12.75, 800.5);
    nadia->phone = QStringLiteral("0109");
    nadia->email = QStringLiteral("nadia@mail.test");
    nadia->profilePicturePath = QStringLiteral("/pictures/nadia.png");
    // Titles must match those stored by SetUp, here and in the country, city and area below. The
    // read takes titles from the lookups, so any other title would make the comparison fail.
    nadia->customerGroup = LocalizedObject(QStringLiteral("Wholesale"), QStringLiteral("Wholesale customers"));
    nadia->customerType = LocalizedObject(QStringLiteral("Individual"), QStringLiteral("Person"));
    nadia->territory = LocalizedObject(QStringLiteral("Egypt"), QStringLiteral("All Egypt"));
    nadia->nationalId = QStringLiteral("2900101");
    nadia->notes = QStringLiteral("prefers delivery");
    nadia->cardNumber = QStringLiteral("CARD-44");
    nadia->mobileNumbers = QList<POSCustomerPhone>{{QStringLiteral("C9"), QStringLiteral("0111")},
                                                   {QStringLiteral("C9"), QStringLiteral("0122")}};
    nadia->emails = QList<POSCustomerEmail>{{QStringLiteral("C9"), QStringLiteral("work@mail.test")}};
    CustomerAddress home;
    home.addressId = QStringLiteral("A9");
    home.customerId = QStringLiteral("C9");
    home.country = Country(QStringLiteral("EGY"), QStringLiteral("Egypt"), QStringLiteral("EG"));
    home.city = POSCity(QStringLiteral("CAI"), QStringLiteral("Cairo"), QStringLiteral("EGY"));
    home.area = POSArea(QStringLiteral("MAA"), QStringLiteral("Maadi"), QStringLiteral("CAI"));
    home.addressType = QStringLiteral("Shipping");
    home.addressTitle = QStringLiteral("Office");
    home.addressLine1 = QStringLiteral("9 Road 9");
    home.addressLine2 = QStringLiteral("Floor 3");
    nadia->addresses = QList<CustomerAddress>{home};

    // Saving and reading use two repository objects, so nothing the first one might hold in itself
    // can answer the read.
    await(repository().saveCustomers({nadia}));
    const auto stored = await(repository().getCustomerById(QStringLiteral("C9")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(customerFields(*stored), customerFields(*nadia));
}

// A customer whose group, type, territory or country has no lookup row must not drop out of the
// results, as it would if the lookups were inner joined. The ids then stand in for the missing
// titles.
TEST_F(POSCustomerRepositoryTest, CustomerWithUnstoredLookupsIsStillReturnedUnderItsIds)
{
    auto customers = repository();
    // "Aaron" sorts before "Amal" and "Bassem", which is why found.front() below is this customer.
    auto stranger = customer(QStringLiteral("C9"), QStringLiteral("Aaron"), QStringLiteral("VIP"));
    stranger->customerType = LocalizedObject(QStringLiteral("Company"), QStringLiteral("Company"));
    // No territory at all, as opposed to one with an unknown id: it must read back without an id.
    stranger->territory = LocalizedObject();
    auto abroad = address(QStringLiteral("A9"), QStringLiteral("C9"), QStringLiteral("PAR"));
    abroad.country = Country(QStringLiteral("FRA"), QStringLiteral("FRA"), QString());
    stranger->addresses = QList<CustomerAddress>{abroad};
    await(customers.saveCustomers(page() << stranger));

    const auto found = await(customers.loadCustomerPage(0, QString(), {}, {}));
    ASSERT_EQ(found.size(), 3);
    const auto &aaron = found.front();
    EXPECT_EQ(aaron->customerGroup.id, QStringLiteral("VIP"));
    EXPECT_EQ(aaron->customerGroup.title, QStringLiteral("VIP"));
    EXPECT_EQ(aaron->customerType.title, QStringLiteral("Company"));
    EXPECT_FALSE(aaron->territory.id);
    EXPECT_EQ(aaron->addresses->front().country.id, QStringLiteral("FRA"));

    // Read back and written again, the customer keeps its group and type ids.
    await(customers.updateExistingCustomer(aaron));
    const auto again = await(customers.getCustomerById(QStringLiteral("C9")));
    EXPECT_EQ(again->customerGroup.id, QStringLiteral("VIP"));
    EXPECT_EQ(again->customerType.id, QStringLiteral("Company"));
}

// Runs a table of searches over three customers. Each expected list is in title order, and a case
// combines text, filters and groups so that a customer has to satisfy all that are given.
TEST_F(POSCustomerRepositoryTest, SearchPagesByTextGroupAndFilters)
{
    auto customers = repository();
    auto wholesale = customer(QStringLiteral("W1"), QStringLiteral("Cairo Traders"), QStringLiteral("Wholesale"));
    // Mixed case in the address lets the filter text "ab" match "ABtrade" only if case is ignored.
    // The customer's e-mail list is empty, so the primaryEmail filter has to look at the
    // customer's own e-mail field.
    wholesale->email = QStringLiteral("Orders@ABtrade.test");
    await(customers.saveCustomers(page() << wholesale));

    struct Case
    {
        const char *name;
        QString text;
        CustomerFilters filters;
        QStringList groups;
        QStringList titles;
    };
    // The text 0111 finds both Amal and Bassem, and adding the title filter "bas" leaves Bassem
    // alone. The last two cases expect nothing because no customer contains those characters;
    // taken as LIKE wildcards, % and _ would match everybody.
    const std::vector<Case> cases{
        {"everyone by title", {}, {}, {}, {"Amal", "Bassem", "Cairo Traders"}},
        {"groups", {}, {}, {"Wholesale"}, {"Cairo Traders"}},
        {"text in id", "W1", {}, {}, {"Cairo Traders"}},
        {"text only in a stored phone", "0222", {}, {}, {"Amal"}},
        {"text only in a stored e-mail", "family@", {}, {}, {"Amal", "Bassem"}},
        {"text and group", "0111", {}, {"Retail"}, {"Amal", "Bassem"}},
        {"filter ignores letter case", {}, {{"primaryEmail", "ab"}}, {}, {"Cairo Traders"}},
        {"empty filter text adds nothing", {}, {{"title", ""}}, {"Retail"}, {"Amal", "Bassem"}},
        {"filter and text", "0111", {{"title", "bas"}}, {}, {"Bassem"}},
        {"a quote in the text is only text", "x' OR '1'='1", {}, {}, {}},
        {"a percent sign is only text", "%", {}, {}, {}},
        {"an underscore in a filter is only text", {}, {{"title", "_"}}, {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(page(0, c.text, c.filters, c.groups), c.titles) << c.name;
    // The searches, the one with quotes included, have left all three rows in place.
    EXPECT_EQ(count(QStringLiteral("POSCustomerEntity")), 3);
}

TEST_F(POSCustomerRepositoryTest, SearchRefusesANegativeOffsetAndOverlongTextWithItsOwnMessage)
{
    // One character more than the 256 named in the message, so this is the shortest text that must
    // be refused.
    const QString tooLong(257, QLatin1Char('a'));
    struct Case
    {
        int offset;
        QString text;
        CustomerFilters filters;
        const char *message;
    };
    // The length limit holds for the search text and for a filter's text alike, hence a case for
    // each.
    const QList<Case> cases{{-20, {}, {}, "offset cannot be negative"},
                            {0, tooLong, {}, "longer than 256 characters"},
                            {0, {}, {{"title", tooLong}}, "longer than 256 characters"}};
    for (const Case &c : cases) {
        const auto error = awaitFailure(repository().loadCustomerPage(c.offset, c.text, c.filters, {}));
        // Ends the test if no error came, because the next line dereferences it.
        ASSERT_TRUE(error.has_value()) << c.message;
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    }
}

// With 25 customers, offset 0 gives 20, offset 20 gives the remaining 5, and offset 40 gives none.
// The offset counts customers, not pages.
TEST_F(POSCustomerRepositoryTest, PagesHoldTwentyCustomersFromTheOffset)
{
    auto customers = repository();
    QList<POSCustomerPtr> many;
    // Numbers are padded to two digits (7 becomes "07") so that title order equals number order.
    // Unpadded, "Name 10" would sort before "Name 2" and the expected pages would be wrong.
    for (int i = 0; i < 25; ++i)
        many << customer(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Name %1").arg(i, 2, 10, QLatin1Char('0')));
    await(customers.saveCustomers(many));

    const QStringList first = page(0, {});
    ASSERT_EQ(first.size(), 20);
    EXPECT_EQ(first.front(), QStringLiteral("Name 00"));
    EXPECT_EQ(page(20, {}), QStringList({"Name 20", "Name 21", "Name 22", "Name 23", "Name 24"}));

    // An offset past the end is no error: the page is empty, and the line with the counts of
    // phones, e-mails and addresses is still logged.
    LogCapture log;
    EXPECT_TRUE(page(40, {}).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Got 0 phones, 0 emails, and 0 addresses")));
}

TEST_F(POSCustomerRepositoryTest, SearchLogsItsStatementAndArguments)
{
    await(repository().saveCustomers(page()));
    LogCapture log;
    page(0, {}, {}, {QStringLiteral("Retail"), QStringLiteral("Wholesale")});
    // The arguments appear in the order they are bound: the groups, then the page size 20, then
    // the offset 0. The empty text and empty filters add none.
    EXPECT_TRUE(log.contains(QStringLiteral("Arguments: [Retail, Wholesale, 20, 0]")));
}

TEST_F(POSCustomerRepositoryTest, SearchRefusesAFilterOnAColumnItDoesNotSearch)
{
    await(repository().saveCustomers(page()));
    // A column name cannot be bound as a parameter, so a filter key has to be checked against
    // known names before it reaches the statement. The keys tried are refused whether they look
    // like a plain name or a piece of SQL.
    for (const char *key : {"totalUnpaid", "title) OR 1=1 --", "nonexistent"}) {
        // A new capture for each key keeps the log of one pass from deciding the check of the
        // next.
        LogCapture log;
        const auto error = awaitFailure(repository().loadCustomerPage(0, {}, {{QString::fromLatin1(key), "a"}}, {}));
        ASSERT_TRUE(error.has_value()) << key;
        EXPECT_NE(error->find("cannot filter"), std::string::npos);
        EXPECT_FALSE(log.contains(QStringLiteral("SELECT"))) << key;
    }
}

TEST_F(POSCustomerRepositoryTest, UpdateRewritesTheUnpaidTotalOfAStoredCustomerOnly)
{
    auto customers = repository();
    await(customers.saveCustomers(page()));
    auto amal = await(customers.getCustomerById(QStringLiteral("C1")));
    amal->setTotalUnpaidAmountOffline(75.5);
    await(customers.updateExistingCustomer(amal));
    EXPECT_EQ(await(customers.getCustomerById(QStringLiteral("C1")))->totalUnpaidAmountOffline(), 75.5);

    // C7 was never saved. Updating it neither fails nor inserts a row, so the count stays at 2.
    await(customers.updateExistingCustomer(customer(QStringLiteral("C7"), QStringLiteral("Ghost"))));
    EXPECT_EQ(count(QStringLiteral("POSCustomerEntity")), 2);
}

TEST_F(POSCustomerRepositoryTest, NewCustomerWithAPhoneAlreadyStoredIsRefused)
{
    auto customers = repository();
    await(customers.saveCustomers(page()));
    auto twin = customer(QStringLiteral("C5"), QStringLiteral("Twin"));
    // The id C5 is new, but the phone is the one customer() gave to C1. The refusal comes back as
    // -1 and not as a failure, so callers have to look at the result.
    twin->phone = QStringLiteral("0100C1");
    EXPECT_EQ(await(customers.addNewCustomer(twin)), -1);
    EXPECT_EQ(count(QStringLiteral("POSCustomerEntity")), 2);

    // C6 gets the phone 0100C6, which is not taken. The value returned is then the dbId of the new
    // row, as the next query confirms.
    const qint64 key = await(customers.addNewCustomer(customer(QStringLiteral("C6"), QStringLiteral("New"))));
    EXPECT_EQ(count(QStringLiteral("POSCustomerEntity"), QStringLiteral("dbId = ?1"), {key}), 1);
}

// The steps of saveCustomers do not share one transaction: when the addresses fail, the customers
// and phones written before them remain.
TEST_F(POSCustomerRepositoryTest, FailingAddressLeavesTheEarlierStepsOfThePageStored)
{
    auto customers = repository();
    auto broken = page();
    // Only the second customer's address loses its id; the first customer's address A1 stays
    // valid.
    broken[1]->addresses->front().addressId.reset();
    EXPECT_TRUE(awaitFailure(customers.saveCustomers(broken)).has_value());
    EXPECT_EQ(count(QStringLiteral("POSCustomerEntity")), 2);
    EXPECT_EQ(count(QStringLiteral("POSCustomerPhoneEntity")), 3);
    // Zero and not one: the valid address A1 is not kept either, so the addresses of a page are
    // stored together or not at all.
    EXPECT_EQ(count(QStringLiteral("CustomerAddressEntity")), 0);
}

TEST_F(POSCustomerRepositoryTest, CustomerDataSavesOnlyTheListsItCarries)
{
    auto customers = repository();
    await(customers.saveCustomers(page()));
    auto bare = customer(QStringLiteral("C2"), QStringLiteral("Bassem"));
    // An absent list means "not carried" and leaves the stored rows alone, so C2 keeps its phone
    // and the total stays 3.
    bare->mobileNumbers.reset();
    bare->emails.reset();
    bare->addresses.reset();
    await(customers.saveCustomerData(bare));
    EXPECT_EQ(count(QStringLiteral("POSCustomerPhoneEntity")), 3);

    // An address saved again under another customer moves to that customer, keeping its row.
    auto movedTo = customer(QStringLiteral("C2"), QStringLiteral("Bassem"));
    movedTo->addresses = QList<CustomerAddress>{address(QStringLiteral("A1"), QStringLiteral("C2"), QStringLiteral("CAI"))};
    await(customers.saveCustomerData(movedTo));
    // Sorted by dbId, A1 still comes before A2, which fits a row changed in place; a row inserted
    // again with a new, higher key would come last.
    EXPECT_EQ(texts(QStringLiteral("SELECT addressId || ':' || customerId FROM CustomerAddressEntity ORDER BY dbId")),
              QStringList({"A1:C2", "A2:C2"}));
}

// Every delete names both the customer and the item, because phones and e-mails can be shared
// between customers.
TEST_F(POSCustomerRepositoryTest, DeletesRemoveOnlyTheNamedRowOfThatCustomer)
{
    auto customers = repository();
    await(customers.saveCustomers(page()));
    await(customers.deleteCustomerPhone(QStringLiteral("C1"), QStringLiteral("0111")));
    await(customers.deleteCustomerEmail(QStringLiteral("C2"), QStringLiteral("family@mail.test")));
    // A2 belongs to C2, so asking for it under C1 removes nothing and both addresses remain. The
    // next call names a number that is not stored, which is no failure either.
    await(customers.deleteCustomerAddress(QStringLiteral("C1"), QStringLiteral("A2")));
    await(customers.deleteCustomerPhone(QStringLiteral("C1"), QStringLiteral("9999")));

    // Only C1's 0111 is gone; C2's row with the same number is still there.
    EXPECT_EQ(texts(QStringLiteral("SELECT customerId || ':' || phone FROM POSCustomerPhoneEntity ORDER BY dbId")),
              QStringList({"C1:0222", "C2:0111"}));
    EXPECT_EQ(texts(QStringLiteral("SELECT customerId FROM POSCustomerEmailEntity")), QStringList({"C1"}));
    EXPECT_EQ(count(QStringLiteral("CustomerAddressEntity")), 2);
}

} // namespace
