/*
 * Checks how customer values compare, how the available credit is worked out, and what a customer
 * copy keeps when it gets a new id. The address helper supplies the same filled value to the
 * equality checks and to the copy check. The tests work on objects in memory and need no service.
 */
#include "pos_v3/models/pos_customer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Sets both ids, so a test can see one replaced and the other dropped. Each call builds an equal
// but separate value.
CustomerAddress home()
{
    CustomerAddress address;
    address.addressId = QStringLiteral("A1");
    address.customerId = QStringLiteral("C1");
    address.country = Country(QStringLiteral("EGY"), QStringLiteral("Egypt"), QStringLiteral("EG"));
    address.city = POSCity(QStringLiteral("CAI"), QStringLiteral("Cairo"), QStringLiteral("EGY"));
    address.area = POSArea(QStringLiteral("MAA"), QStringLiteral("Maadi"), QStringLiteral("CAI"));
    address.addressType = QStringLiteral("Billing");
    address.addressTitle = QStringLiteral("Home");
    address.addressLine1 = QStringLiteral("1 Nile St");
    address.addressLine2 = QStringLiteral("Floor 2");
    return address;
}

// A different id leaves values equal, while a different city or area name under the same id makes
// them unequal. Code that needs to match by id must compare the ids itself.
TEST(POSCustomerLookupValues, CompareByTheirOwnFieldsNotById)
{
    EXPECT_EQ(POSCity(QStringLiteral("1"), QStringLiteral("Cairo"), QStringLiteral("EG")),
              POSCity(QStringLiteral("2"), QStringLiteral("Cairo"), QStringLiteral("EG")));
    EXPECT_NE(POSCity(QStringLiteral("1"), QStringLiteral("Cairo"), QStringLiteral("EG")),
              POSCity(QStringLiteral("1"), QStringLiteral("Giza"), QStringLiteral("EG")));
    EXPECT_EQ(POSArea(QStringLiteral("1"), QStringLiteral("Maadi"), QStringLiteral("CAI")),
              POSArea(QStringLiteral("2"), QStringLiteral("Maadi"), QStringLiteral("CAI")));
    EXPECT_NE(POSArea(QStringLiteral("1"), QStringLiteral("Maadi"), QStringLiteral("CAI")),
              POSArea(QStringLiteral("1"), QStringLiteral("Zamalek"), QStringLiteral("CAI")));
    // For countries even the name is ignored: both the first and second values differ here, and
    // the shared "EG" is enough.
    EXPECT_EQ(Country(QStringLiteral("EGY"), QStringLiteral("Egypt"), QStringLiteral("EG")),
              Country(QStringLiteral("X"), QStringLiteral("Misr"), QStringLiteral("EG")));

    // Differs from home() in the second address line only, so that field must take part in the
    // comparison.
    CustomerAddress other = home();
    other.addressLine2 = QStringLiteral("Floor 3");
    EXPECT_EQ(home(), home());
    EXPECT_NE(home(), other);
    EXPECT_EQ(home().withNewId(QStringLiteral("A9")).addressId, QStringLiteral("A9"));
    EXPECT_EQ(home().withNewId(QStringLiteral("A9")).city, home().city);
}

// The credit is the limit less the unpaid amount: 500 - 120.5 = 379.5, then 500 - 200 = 300. These
// values are exact in binary, so plain equality works.
TEST(POSCustomer, AvailableCreditFollowsTheUnpaidAmount)
{
    POSCustomer customer(QStringLiteral("C1"), QStringLiteral("Amal"), 120.5, 500);
    EXPECT_EQ(customer.availableCredit(), 379.5);
    // Connected before the setter runs, so the single signal counted is the setter's.
    QSignalSpy changed(&customer, &POSCustomer::totalUnpaidAmountOfflineChanged);
    customer.setTotalUnpaidAmountOffline(200);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(customer.availableCredit(), 300);
}

TEST(POSCustomer, WithNewIdRekeysListsAndDropsAddressIdsAndCard)
{
    // Starts without an id, so the copy's id can only come from the argument.
    POSCustomer customer(std::nullopt, QStringLiteral("Amal"), 30, 500);
    customer.cardNumber = QStringLiteral("CARD-1");
    // Two phones are needed because the check on the second one shows that rekeying goes beyond
    // the first entry.
    customer.mobileNumbers = QList<POSCustomerPhone>{{QString(), QStringLiteral("0111")}, {QString(), QStringLiteral("0222")}};
    customer.addresses = QList<CustomerAddress>{home()};

    const auto copy = customer.withNewId(QStringLiteral("C9"));
    EXPECT_EQ(copy->id, QStringLiteral("C9"));
    EXPECT_EQ(copy->totalUnpaidAmountOffline(), 30);
    ASSERT_EQ(copy->mobileNumbers->size(), 2);
    EXPECT_EQ(copy->mobileNumbers->at(1).customerId, QStringLiteral("C9"));
    // A list that was never set stays unset in the copy.
    EXPECT_FALSE(copy->emails);
    ASSERT_EQ(copy->addresses->size(), 1);
    EXPECT_EQ(copy->addresses->front().customerId, QStringLiteral("C9"));
    // The copied address belongs to the new customer but loses its own id, unlike
    // CustomerAddress::withNewId, which sets one.
    EXPECT_FALSE(copy->addresses->front().addressId);
    EXPECT_EQ(copy->addresses->front().city, home().city);
    EXPECT_FALSE(copy->cardNumber);
}

} // namespace
