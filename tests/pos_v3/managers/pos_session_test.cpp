/*
 * Follows a POS session from opening to its end, and the sales it holds. The manager needs an open
 * shift and then stored profile settings before it yields a session, and it hands out that same
 * session until it is closed. A reload reads the profile from the store again, so the tests change
 * or delete the stored settings and compare what the session holds afterwards. The sale tests
 * check labels, payment totals and what a reset carries over. The language belongs to one shared
 * instance, so the tests that compare texts set it first.
 */
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/managers/pos_session_manager.h"

#include "support/pos_session_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <future>

using namespace POSSessionFixture;

// Walks through the preconditions in order: no shift, a shift without its profile, then both. Each
// failure has its own reason and leaves the manager without a session, so a later call can still
// succeed.
TEST(POSSession, IsOpenedOncePerShiftAndAgainAfterItIsClosed)
{
    useEnglish();
    QTemporaryDir folder;
    POSSessionManager manager(QStringLiteral("ACME"), kUser, nullptr, folder.path());

    const auto none = await(manager.ensureSessionOpened());
    // Fatal, because the lines below read error(), which has a meaning only for a left result.
    ASSERT_TRUE(none.isLeft());
    EXPECT_EQ(none.error().reason, POSSessionFailure::Reason::noOpenShift);
    EXPECT_EQ(none.error().message, QStringLiteral("There is no open shift."));
    EXPECT_EQ(manager.session(), nullptr);

    openShiftOf(manager);
    const auto missingProfile = await(manager.ensureSessionOpened());
    ASSERT_TRUE(missingProfile.isLeft());
    EXPECT_EQ(missingProfile.error().reason, POSSessionFailure::Reason::profileDataMissing);
    EXPECT_TRUE(missingProfile.error().message.contains(kProfile)) << missingProfile.error().message.toStdString();
    EXPECT_EQ(manager.session(), nullptr);

    storeProfile(manager);
    const POSSessionPtr first = await(manager.ensureSessionOpened()).value();
    EXPECT_EQ(await(manager.ensureSessionOpened()).value(), first);
    EXPECT_EQ(first->sessionProfileId(), kProfile);
    EXPECT_EQ(first->openShift().openShiftId, QStringLiteral("SHIFT-1"));

    manager.closeSession();
    // The old session is still held by "first", so its address cannot be reused and a different
    // pointer really means a new session.
    EXPECT_NE(await(manager.ensureSessionOpened()).value(), first);
}

// The reload reports whether settings were found. A false answer must leave the session usable
// with its last values, here the limit of 75 from the first reload.
TEST(POSSession, ReloadingProfileDataKeepsTheOldSettingsWhenTheyAreGone)
{
    Till till;
    POSProfileData changed = profileData();
    changed.maxGrandTotalDiscountAmount = 75;
    storeProfile(*till.manager, changed);
    EXPECT_TRUE(await(till.session->reloadProfileData()));
    EXPECT_EQ(till.session->profileData().maxGrandTotalDiscountAmount, 75);

    const POSDatabaseController controller = till.session->dbController();
    // database() is called on a temporary copy because the controller held here is const. The copy
    // still reaches the session's own store, as the failing reload below shows.
    auto database = await(POSDatabaseController(controller).database());
    await(database->run([](SqlConnection &connection) { connection.executeScript(QStringLiteral("DELETE FROM POSProfileSettingsEntity")); }));
    EXPECT_FALSE(await(till.session->reloadProfileData()));
    EXPECT_EQ(till.session->profileData().maxGrandTotalDiscountAmount, 75);
}

// After a live switch of language the store has no titles in the new language and gives ids:
// reloading keeps the currency title the session holds, while a session opened afresh in that
// language, or a profile now on another currency, takes what the store gives.
TEST(POSSession, AfterASwitchOfLanguageReloadingKeepsTheCurrencyTitleItHolds)
{
    useEnglish();
    Till till;
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));
    EXPECT_TRUE(await(till.session->reloadProfileData()));
    EXPECT_EQ(till.session->profileData().currency.title, QStringLiteral("Egyptian Pound"));

    // This ends the manager's session only: till.session keeps the old object, which is reloaded
    // again further down.
    till.manager->closeSession();
    const POSSessionPtr fresh = await(till.manager->ensureSessionOpened()).value();
    EXPECT_EQ(fresh->profileData().currency.title, QStringLiteral("EGP"));

    // The dollar profile is stored under English so that its title belongs to that language. Back
    // in Arabic the store has just the id, and since USD is not the EGP the session holds, the old
    // title is not carried over and "USD" is shown.
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    POSProfileData dollars = profileData();
    dollars.currency = LocalizedObject(QStringLiteral("USD"), QStringLiteral("US Dollar"));
    storeProfile(*till.manager, dollars);
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));
    EXPECT_TRUE(await(till.session->reloadProfileData()));
    EXPECT_EQ(till.session->profileData().currency.title, QStringLiteral("USD"));
    // The language would otherwise stay Arabic for the tests that run later in the same process.
    useEnglish();
}

TEST(POSSession, SwitchingToAHeldSaleThatDoesNotExistFails)
{
    Till till;
    EXPECT_FALSE(till.session->hasSavedTransactions());
    // A try block is used because the text of the error is checked as well as its type. FAIL is
    // reached only when nothing was thrown.
    try {
        till.session->switchTransaction(QStringLiteral("T-9"));
        FAIL() << "no error";
    } catch (const std::out_of_range &error) {
        EXPECT_STREQ(error.what(), "No saved transaction: 'T-9'");
    }
}

// The label is made when the customer is set, not when the sale is created, so it starts out
// empty. Removing the customer does not empty it again: a general word takes the place of the
// name.
TEST(POSCustomerTransaction, LabelsTheSaleWithTheCustomerAndTheTimeOfTheChange)
{
    useEnglish();
    const QDateTime at(QDate(2026, 12, 14), QTime(15, 7, 42));
    // The clock is passed in, which fixes the time: 15:07:42 becomes "03:07:42 PM". It captures
    // "at" by reference, so "at" has to outlive the sale.
    POSCustomerTransaction sale(nullptr, [&] { return at; });
    EXPECT_TRUE(sale.label().isEmpty());
    EXPECT_FALSE(sale.hasCustomer());
    EXPECT_TRUE(sale.noCustomer());

    sale.setCustomer(std::make_shared<POSCustomer>(QStringLiteral("C-1"), QStringLiteral("Ali"), 0, 0));
    EXPECT_EQ(sale.label(), QStringLiteral("Ali / 03:07:42 PM"));
    EXPECT_TRUE(sale.hasCustomer());
    EXPECT_FALSE(sale.noCustomer());

    sale.setCustomer(nullptr);
    EXPECT_EQ(sale.label(), QStringLiteral("Customer / 03:07:42 PM"));
    EXPECT_TRUE(sale.noCustomer());
}

TEST(POSCustomerTransaction, PaidUnpaidAndRemainingAreRoundedToTheCent)
{
    POSCustomerTransaction sale;
    POSProfileData profile = profileData();
    // This gives the sale the payment lines that setAmount addresses by index below, and copies
    // the profile's discount limit.
    sale.initFromProfile(profile);
    EXPECT_EQ(sale.totalPaidAmount(), 0);

    POSItem item(QStringLiteral("A"), QStringLiteral("A"));
    item.priceListRate = 100;
    sale.cart()->addCartLine(CartLine::fromItem({}, profile.currency, item, 0));
    sale.paymentLines()->setAmount(0, 30);
    sale.paymentLines()->setAmount(1, 50.004);
    // 30 + 50.004 is 80.004, which rounds to 80. Against a total of 100 that leaves 20 unpaid, and
    // the remaining amount is the same difference with the opposite sign, -20.
    EXPECT_DOUBLE_EQ(sale.totalPaidAmount(), 80);
    EXPECT_DOUBLE_EQ(sale.totalUnpaidAmount(), 20);
    EXPECT_DOUBLE_EQ(sale.remainingAmount(), -20);
    EXPECT_EQ(sale.maxGrandTotalDiscountAmount, 50);
}

TEST(POSSession, ResettingDuringCheckoutStartsAnEmptyLoadedSaleWithTheProfilesDefaults)
{
    POSProfileData profile = profileData();
    profile.defaultCustomer = customer(QStringLiteral("WALKIN"), QStringLiteral("Walk-in"));
    Till till(profile, {profile.defaultCustomer});
    const POSCustomerTransactionPtr before = till.session->currentTransaction();
    EXPECT_NE(before->stateAs<POSTransactionsInitialState>(), nullptr);
    EXPECT_EQ(before->stateAs<POSMasterDataLoadedState>(), nullptr);

    // The sale is brought to checkout by hand: profile defaults first, then a loaded state that
    // shares the sale's payment lines, then a checkout state copied from it.
    before->initFromProfile(till.session->profileData());
    auto loaded = std::make_shared<POSMasterDataLoadedState>(till.session->sharedProfileData(), before->paymentLines());
    before->setState(POSTransactionCheckoutState::copy(*loaded));
    before->paymentLines()->setAmount(0, 40);
    before->cart()->addCartLine(CartLine::fromItem({}, profile.currency, POSItem(QStringLiteral("A"), QStringLiteral("A")), 0));

    till.session->resetCurrentTransaction();
    const POSCustomerTransactionPtr after = till.session->currentTransaction();
    ASSERT_NE(after, before);
    const auto state = after->stateAs<POSMasterDataLoadedState>();
    ASSERT_NE(state, nullptr);
    // The replacement keeps the loaded master data but not the checkout step, so the cashier
    // starts again from an empty cart.
    EXPECT_EQ(after->stateAs<POSTransactionCheckoutState>(), nullptr);
    EXPECT_FALSE(after->cart()->isNotEmpty());
    EXPECT_EQ(after->paymentLines()->totalAmount(), 0);
    // The payment methods stay and just their amounts are cleared.
    EXPECT_EQ(after->paymentLines()->lines().size(), 2);
    ASSERT_NE(after->customer(), nullptr);
    EXPECT_EQ(after->customer()->id, QStringLiteral("WALKIN"));
    EXPECT_EQ(after->maxGrandTotalDiscountPercentage, 10);

    // A sale never loaded is replaced by a plain new one.
    till.session->resetCurrentTransaction();
    // The reset sale above is loaded again, so the initial state has to be put back by hand to
    // reach the other branch.
    till.session->currentTransaction()->setState(std::make_shared<POSTransactionsInitialState>());
    till.session->resetCurrentTransaction();
    EXPECT_EQ(till.session->currentTransaction()->stateAs<POSMasterDataLoadedState>(), nullptr);
    EXPECT_TRUE(till.session->currentTransaction()->label().isEmpty());
}

// A sign-out or a switch of organisation frees the session while a screen's reload still reads.
TEST(POSSession, AReloadInFlightWhenTheSessionEndsAnswersFalseWithoutTouchingIt)
{
    Till till;
    // The store's worker is held until the session has ended, so the reload is surely still waiting
    // for it: on a busy machine an idle worker may answer before the reload would wait at all.
    std::promise<void> opened;
    auto database = await(till.manager->databaseController().database());
    // The job occupies the worker until the promise is set. A shared_future can be copied, which
    // keeps the lambda copyable too.
    auto holding = database->run([gate = opened.get_future().share()](SqlConnection &) {
        gate.wait();
        return true;
    });
    auto reload = till.session->reloadProfileData();
    // Both the manager and the test's own pointer must go before the worker is released. Otherwise
    // the read could finish while the session is still there and the reload would answer true.
    till.manager.reset();
    till.session.reset();
    opened.set_value();
    EXPECT_TRUE(await(std::move(holding)));
    EXPECT_FALSE(await(std::move(reload)));
}
