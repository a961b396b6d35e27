/*
 * Checks the shift repository against a database file: a created shift reads back whole, a closed
 * one is no longer open, titles depend on the language, and a failed creation leaves no rows.
 * Tests take a filled shift from openedShift(), hand it to createShift(), and then look both
 * through the repository and straight at the tables with the fixture's rows() and count().
 * Repositories are built over the fixture's one database, so what a second repository reads was
 * stored by the first.
 */
#include "pos_store_fixture.h"
#include "support/await.h"

#include <gmock/gmock.h>

#include "pos_v3/database/entities/pos_shift_entity.h"
#include "pos_v3/database/repositories/pos_shift_repository.h"

using ::testing::HasSubstr;
using ::testing::Optional;

namespace {

// Ids and titles differ on purpose (EGP against Egyptian Pound, Card against Visa), so a test can
// tell which of the two came back. Tests rely on the order of the amounts: Cash at index 0, Card
// at index 1.
POSOpenShift openedShift(const QString &shiftId = QStringLiteral("SHIFT-1"))
{
    POSOpenShift shift;
    shift.openShiftId = shiftId;
    shift.profile.id = QStringLiteral("PROFILE-1");
    shift.profile.title = QStringLiteral("Main till");
    shift.profile.currency = LocalizedObject{QStringLiteral("EGP"), QStringLiteral("Egyptian Pound")};
    shift.profile.shiftAmounts = {std::make_shared<POSShiftAmount>(QStringLiteral("Cash"), QStringLiteral("Cash money")),
                                  std::make_shared<POSShiftAmount>(QStringLiteral("Card"), QStringLiteral("Visa"))};
    shift.profile.shiftAmounts[0]->setOpeningAmount(150);
    shift.profile.shiftAmounts[1]->setOpeningAmount(0.5);
    return shift;
}

class POSShiftRepositoryTest : public POSStoreTest
{
protected:
    // Two repositories with different language keys still share m_database, which lets a test
    // write in one language and read in another.
    POSShiftRepository repository(const QString &languageKey = QStringLiteral("en"))
    {
        return POSShiftRepository(m_database, languageKey);
    }

    // Counts the raw rows, so leftovers show even where the repository itself would not report
    // them.
    void expectNothingStored()
    {
        for (const char *table : {"POSShiftEntity", "POSShiftAmountEntity", "POSTranslationEntity"})
            EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    }
};

} // namespace

TEST_F(POSShiftRepositoryTest, CreatedShiftIsTheUsersOpenShiftWithItsTitlesAndOpeningAmounts)
{
    auto repo = repository();
    EXPECT_FALSE(await(repo.hasOpenShift(QStringLiteral("cashier"))));
    EXPECT_FALSE(await(repo.getOpenShift(QStringLiteral("cashier"))).has_value());

    await(repo.createShift(QStringLiteral("cashier"), openedShift()));

    EXPECT_TRUE(await(repo.hasOpenShift(QStringLiteral("cashier"))));
    // The open shift belongs to one user: another user id must not find it.
    EXPECT_FALSE(await(repo.hasOpenShift(QStringLiteral("someone-else"))));
    const auto open = await(repo.getOpenShift(QStringLiteral("cashier")));
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->openShiftId, "SHIFT-1");
    EXPECT_EQ(open->profile.id, "PROFILE-1");
    EXPECT_EQ(open->profile.title, "Main till");
    EXPECT_EQ(open->profile.currency.id, "EGP");
    EXPECT_EQ(open->profile.currency.title, "Egyptian Pound");
    // Stops the test on a wrong size, since the lines below index both elements.
    ASSERT_EQ(open->profile.shiftAmounts.size(), 2);
    EXPECT_EQ(open->profile.shiftAmounts[0]->id, "Cash");
    EXPECT_EQ(open->profile.shiftAmounts[0]->title, "Cash money");
    EXPECT_DOUBLE_EQ(open->profile.shiftAmounts[0]->openingAmount(), 150);
    // The closing amount was never set, so it must read back as 0.
    EXPECT_DOUBLE_EQ(open->profile.shiftAmounts[0]->closingAmount(), 0);
    EXPECT_EQ(open->profile.shiftAmounts[1]->id, "Card");
    EXPECT_EQ(open->profile.shiftAmounts[1]->title, "Visa");
    EXPECT_DOUBLE_EQ(open->profile.shiftAmounts[1]->openingAmount(), 0.5);

    const auto stored = rows<POSShiftEntity>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().userId, "cashier");
    EXPECT_EQ(stored.front().shiftId, "SHIFT-1");
    EXPECT_FALSE(stored.front().isClosed);
    // The time is kept as text, and the trailing Z marks it as UTC in ISO 8601.
    EXPECT_TRUE(stored.front().timestamp.endsWith(QLatin1Char('Z')));
}

TEST_F(POSShiftRepositoryTest, ClosedShiftsAreNoLongerOpen)
{
    auto repo = repository();
    await(repo.createShift(QStringLiteral("cashier"), openedShift()));
    // Closing an unknown id must complete without touching SHIFT-1, which is still open on the
    // next line.
    await(repo.setShiftAsClosed(QStringLiteral("NO-SUCH-SHIFT")));
    EXPECT_TRUE(await(repo.hasOpenShift(QStringLiteral("cashier"))));

    await(repo.setShiftAsClosed(QStringLiteral("SHIFT-1")));
    EXPECT_FALSE(await(repo.hasOpenShift(QStringLiteral("cashier"))));
    EXPECT_FALSE(await(repo.getOpenShift(QStringLiteral("cashier"))).has_value());
    // Closing keeps the shift's data: the Cash and Card rows are both still there.
    EXPECT_EQ(count(QStringLiteral("POSShiftAmountEntity")), 2);
}

TEST_F(POSShiftRepositoryTest, AfterALanguageChangeIdsStandInForTitles)
{
    // Titles are written under "en" and read under "ar", so Visa comes back as its id, Card.
    await(repository().createShift(QStringLiteral("cashier"), openedShift()));
    const auto open = await(repository(QStringLiteral("ar")).getOpenShift(QStringLiteral("cashier")));
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->profile.title, "PROFILE-1");
    EXPECT_EQ(open->profile.currency.title, "EGP");
    EXPECT_EQ(open->profile.shiftAmounts[1]->title, "Card");
}

TEST_F(POSShiftRepositoryTest, ShiftCreationIsAllOrNothing)
{
    // The trigger refuses only the Card row and lets Cash through, so whatever was written before
    // the failure must be rolled back for the counts to be 0.
    exec(QStringLiteral("CREATE TRIGGER refuse_second_amount BEFORE INSERT ON POSShiftAmountEntity "
                        "WHEN NEW.paymentMethod = 'Card' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    auto repo = repository();
    EXPECT_TRUE(awaitFailure(repo.createShift(QStringLiteral("cashier"), openedShift())).has_value());
    expectNothingStored();
    EXPECT_FALSE(await(repo.hasOpenShift(QStringLiteral("cashier"))));
}

TEST_F(POSShiftRepositoryTest, AShiftMissingAnIdOrTitleIsRefusedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char *name;
        // Resets one field of an otherwise complete shift, so the refusal can only be due to that
        // field.
        std::function<void(POSOpenShift &)> spoil;
    };
    const QList<Case> cases = {
        {"profile title", [](POSOpenShift &s) { s.profile.title.reset(); }},
        {"currency id", [](POSOpenShift &s) { s.profile.currency.id.reset(); }},
        {"payment method title", [](POSOpenShift &s) { s.profile.shiftAmounts[1]->title.reset(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case: the amounts are held by shared_ptr, so copies of one common
        // shift would carry a title reset in one case into the next.
        POSOpenShift shift = openedShift();
        c.spoil(shift);
        auto repo = repository();
        // Asks for a failure whose text contains "needs"; a failure with another message does not
        // pass.
        EXPECT_THAT(awaitFailure(repo.createShift(QStringLiteral("cashier"), shift)), Optional(HasSubstr("needs")));
        expectNothingStored();
    }
}
