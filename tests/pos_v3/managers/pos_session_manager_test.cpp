/*
 * Checks how a session manager holds its organisation and user, and how it answers whether that
 * user has an open shift. The identity tests build a manager and read it back. The shift tests put
 * its store in a temporary folder, write shifts through the repository of the manager's own
 * database controller, then ask the manager, so the answer has to come from what is stored.
 */
#include "pos_v3/managers/pos_session_manager.h"

#include "support/await.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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
    // Expected results are against Acme and Cashier.One: acme2 shows that a shared beginning is no
    // match, and empty texts match neither.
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

namespace {

// The id is the same on each call, so shifts stored for two users share SHIFT-1.
POSOpenShift openedShift()
{
    POSOpenShift shift;
    shift.openShiftId = QStringLiteral("SHIFT-1");
    shift.profile.id = QStringLiteral("PROFILE-1");
    shift.profile.title = QStringLiteral("Main till");
    shift.profile.currency = LocalizedObject{QStringLiteral("EGP"), QStringLiteral("Egyptian Pound")};
    return shift;
}

} // namespace

TEST(POSSessionManager, HasAnOpenShiftOnlyWhileTheUsersShiftIsOpenInItsOrganisationsStore)
{
    // Declared before the managers, so it is destroyed after them and its files are removed last.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    POSSessionManager manager(QStringLiteral("ACME"), QStringLiteral("Cashier.One"), nullptr, folder.path());
    // Same folder and same user, so only the organisation can make its answer differ.
    POSSessionManager otherOrganisation(QStringLiteral("Globex"), QStringLiteral("Cashier.One"), nullptr, folder.path());
    EXPECT_FALSE(await(manager.hasOpenShift()));

    auto repository = await(manager.databaseController().getPOSShiftRepository());
    // A shift in the right store but under another user must not count.
    await(repository->createShift(QStringLiteral("Someone.Else"), openedShift()));
    EXPECT_FALSE(await(manager.hasOpenShift()));

    await(repository->createShift(QStringLiteral("Cashier.One"), openedShift()));
    EXPECT_TRUE(await(manager.hasOpenShift()));
    EXPECT_FALSE(await(otherOrganisation.hasOpenShift()));

    await(repository->setShiftAsClosed(QStringLiteral("SHIFT-1")));
    EXPECT_FALSE(await(manager.hasOpenShift()));
}

TEST(POSSessionManager, TheShiftCheckOutlivesAManagerReplacedWhileItRuns)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto manager = std::make_unique<POSSessionManager>(QStringLiteral("acme"), QStringLiteral("cashier"), nullptr, folder.path());
    auto repository = await(manager->databaseController().getPOSShiftRepository());
    await(repository->createShift(QStringLiteral("cashier"), openedShift()));

    auto check = manager->hasOpenShift();
    // The task is still held here, so it must own whatever it needs after resuming: reading the
    // user id through the manager would touch freed memory.
    manager.reset();
    EXPECT_TRUE(await(std::move(check)));
}
