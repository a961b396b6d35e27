#include "pos_v3/managers/pos_session_manager.h"

#include <gtest/gtest.h>

TEST(POSSessionManager, KeepsTheUserAndTheLowerCasedOrganisation)
{
    POSSessionManager manager(QStringLiteral("ACME"), QStringLiteral("Cashier.One"));

    EXPECT_EQ(manager.organizationCode(), QStringLiteral("acme"));
    EXPECT_EQ(manager.userId(), QStringLiteral("Cashier.One"));
    EXPECT_EQ(manager.databaseController().dbName(), QStringLiteral("POS-acme.db"));
}

TEST(POSSessionManager, ComparesOrganisationAndUserIgnoringCase)
{
    POSSessionManager manager(QStringLiteral("Acme"), QStringLiteral("Cashier.One"));
    struct Case
    {
        QString organization;
        QString user;
        bool sameOrganization;
        bool sameUser;
    } const cases[] = {
        {QStringLiteral("acme"), QStringLiteral("cashier.one"), true, true},
        {QStringLiteral("ACME"), QStringLiteral("CASHIER.ONE"), true, true},
        {QStringLiteral("acme2"), QStringLiteral("cashier.two"), false, false},
        {QStringLiteral(""), QStringLiteral(""), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(manager.isSameOrganization(c.organization), c.sameOrganization) << c.organization.toStdString();
        EXPECT_EQ(manager.isSameUser(c.user), c.sameUser) << c.user.toStdString();
    }
}
