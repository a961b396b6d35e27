/*
 * Drives AppState through start-up, sign-in and sign-out, with the stored token and the token
 * removal supplied by each test. A case may fill a credential store through AppStorage first, then
 * builds the state around that same store and reads the outcome from the home screen, the AppModel
 * and the point-of-sale session manager. The two start-up tests use a store that withholds its
 * answers until told, so they can look at the state, or change it, between start() and the answer.
 * Later tests sign in through the model directly and follow how long the session manager and its
 * session last.
 */
#include "app_state.h"
#include "app_storage.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/pos_session_fixture.h"
#include "support/slow_credential_store.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

namespace {

// Stands in for a token removal that succeeds at once. The co_return is what makes the function a
// coroutine, so it yields a finished task without waiting for anything.
QCoro::Task<> removedFine(QString)
{
    co_return;
}

// A null token leaves the store untouched, while an empty but non-null one would be written as a
// stored empty token. Tests that start signed out pass QString() for that reason.
std::shared_ptr<CredentialStore> storeWithToken(const QString &token)
{
    auto store = std::make_shared<InMemoryCredentialStore>();
    if (!token.isNull())
        await(AppStorage(store).setToken(token));
    return store;
}

// Keeps the event loop running while it waits, because start() returns before the read of the
// store has finished. It gives up at the time limit and answers false, so callers assert on it.
bool loaded(const AppState &state)
{
    return QTest::qWaitFor([&] { return !state.isLoading(); }, TestTime::limit(5000));
}

} // namespace

// The store may be a keyring that is slow to answer: no first screen is chosen until it has, then
// the token decides.
TEST(AppState, FirstScreenFollowsTheStoredToken)
{
    struct Case
    {
        const char *name;
        // Null and empty differ here: null means nothing is written, empty means a token of no
        // characters is stored. Both must lead to the sign-in screen.
        QString token;
        const char *screen;
    };
    const Case cases[] = {
        {"token stored", QStringLiteral("eyJ.session"), "HomeScreen"},
        {"empty token", QStringLiteral(""), "LoginScreen"},
        {"no token", QString(), "LoginScreen"},
    };
    for (const Case &c : cases) {
        auto store = std::make_shared<SlowCredentialStore>();
        if (!c.token.isNull())
            await(AppStorage(store).setToken(c.token));
        AppState state(store, removedFine);
        // Attached before start(), so a page change announced too early would be counted as well.
        QSignalSpy pageChanges(&state, &AppState::homePageChanged);

        state.start();

        // Proves that the read really is outstanding; without it the checks below could pass on a
        // state that never asked the store.
        EXPECT_GT(store->waiting(), 0) << c.name;
        EXPECT_TRUE(state.isLoading()) << c.name;
        EXPECT_TRUE(state.homeScreen().isEmpty()) << c.name;
        EXPECT_TRUE(state.homeScreenSource().isEmpty()) << c.name;

        store->answer();

        ASSERT_TRUE(loaded(state)) << c.name;
        EXPECT_EQ(state.homeScreen(), QString::fromUtf8(c.screen)) << c.name;
        EXPECT_TRUE(state.homeScreenSource().toString().endsWith(QString::fromUtf8(c.screen) + QStringLiteral(".qml"))) << c.name;
        // Exactly one change means that no interim screen, such as a sign-in page before the home,
        // was announced on the way.
        EXPECT_EQ(pageChanges.size(), 1) << c.name;
    }
}

// What the cashier did while the store had not answered the start-up read yet; its late answer
// must neither take the newer session away nor bring the older one back.
TEST(AppState, ALateStartUpAnswerLeavesTheSessionMadeMeanwhile)
{
    struct Case
    {
        const char *name;
        QString storedToken;
        // When set, the cashier also signs out before the late answer arrives, so the old stored
        // token must not bring a session back.
        bool signsOutAgain;
        QString token;
        const char *screen;
    };
    const Case cases[] = {
        {"signed in", QString(), false, QStringLiteral("eyJ.new"), "HomeScreen"},
        {"signed in over a stored session", QStringLiteral("eyJ.old"), false, QStringLiteral("eyJ.new"), "HomeScreen"},
        {"signed in and out", QStringLiteral("eyJ.old"), true, QString(), "LoginScreen"},
    };
    for (const Case &c : cases) {
        auto store = std::make_shared<SlowCredentialStore>();
        if (!c.storedToken.isNull())
            await(AppStorage(store).setToken(c.storedToken));
        AppState state(store, removedFine);
        state.start();
        ASSERT_GT(store->waiting(), 0) << c.name;
        // The start-up read stays unanswered until answer() below, but the sign-in that follows
        // also uses the store and is awaited, so its own requests must not be held.
        store->stopHolding();

        AppModel::LoginDetails details;
        details.token = QStringLiteral("eyJ.new");
        details.organizationCode = QStringLiteral("acme");
        details.userId = QStringLiteral("cashier");
        await(state.appModel()->logIn(details));
        if (c.signsOutAgain)
            await(state.completeSignOut());

        store->answer();

        ASSERT_TRUE(loaded(state)) << c.name;
        EXPECT_EQ(state.appModel()->token(), c.token) << c.name;
        // The store is checked as well as the model, since a session right in memory could still
        // be lost at the next start. An absent token becomes a null string, which compares equal
        // to an empty one.
        EXPECT_EQ(await(AppStorage(store).token()).value_or(QString()), c.token) << c.name;
        EXPECT_EQ(state.homeScreen(), QString::fromUtf8(c.screen)) << c.name;
    }
}

TEST(AppState, SignOutEndsOnSignInAlsoWhenTheRemovalFails)
{
    for (const bool removalFails : {false, true}) {
        // Declared before the state, so it outlives the removal callback that holds it by
        // reference.
        QStringList removedFor;
        // The failure is thrown inside a coroutine, so it reaches the sign-out through the task it
        // awaits, as a refused connection would.
        AppState state(storeWithToken(QStringLiteral("eyJ.session")), [&](QString token) -> QCoro::Task<> {
            removedFor << token;
            if (removalFails)
                throw std::runtime_error("Connection refused");
            co_return;
        });
        state.start();
        ASSERT_TRUE(loaded(state));
        ASSERT_EQ(state.homeScreen(), QStringLiteral("HomeScreen"));

        await(state.completeSignOut());

        // One entry, holding the session's token: the removal is asked for once and receives the
        // token even though signing out clears it.
        EXPECT_EQ(removedFor, QStringList{QStringLiteral("eyJ.session")}) << removalFails;
        EXPECT_FALSE(state.appModel()->isLoggedIn()) << removalFails;
        EXPECT_EQ(state.homeScreen(), QStringLiteral("LoginScreen")) << removalFails;
    }
}

TEST(AppState, SessionManagerLastsWhileTheSameUserOfTheSameOrganisationIsSignedIn)
{
    AppState state(storeWithToken(QString()), removedFine);
    AppModel &model = *state.appModel();
    // The token is the same for each sign-in, so whether the manager is kept or replaced depends
    // on the organisation and the user alone.
    const auto signIn = [&](const char *organization, const char *user) {
        AppModel::LoginDetails details;
        details.token = QStringLiteral("eyJ.session");
        details.organizationCode = QString::fromUtf8(organization);
        details.userId = QString::fromUtf8(user);
        await(model.logIn(details));
    };

    signIn("ACME", "Cashier.One");
    POSSessionManager *first = state.ensurePosSessionManager();
    // The code was entered as ACME, so the manager holds it in lower case.
    EXPECT_EQ(first->organizationCode(), QStringLiteral("acme"));
    EXPECT_EQ(state.ensurePosSessionManager(), first);

    // Only the letter case differs from the first sign-in, which counts as the same user of the
    // same organisation.
    signIn("acme", "CASHIER.ONE");
    EXPECT_EQ(state.ensurePosSessionManager(), first);

    signIn("globex", "cashier.one");
    POSSessionManager *second = state.ensurePosSessionManager();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->organizationCode(), QStringLiteral("globex"));

    signIn("globex", "cashier.two");
    EXPECT_NE(state.ensurePosSessionManager(), second);
}

// A sale in progress when the cashier is signed out (a 401 among them) goes with the session: signed
// in again, the same user finds a new session with an empty sale, never a return cart as a sale.
TEST(AppState, ASignOutEndsThePointOfSaleSessionWithItsSaleInProgress)
{
    AppState state(storeWithToken(QString()), removedFine);
    AppModel &model = *state.appModel();
    AppModel::LoginDetails details;
    details.token = QStringLiteral("eyJ.session");
    details.organizationCode = QStringLiteral("acme");
    details.userId = POSSessionFixture::kUser;
    await(model.logIn(details));
    POSSessionManager *manager = state.ensurePosSessionManager();
    POSSessionFixture::storeProfile(*manager);
    POSSessionFixture::openShiftOf(*manager);
    // Held across the sign-out, so the old session can still be compared with the new one below.
    const POSSessionPtr before = await(manager->ensureSessionOpened()).value();
    // Marks the sale in progress; a session carried over would still show this invoice id
    // afterwards.
    before->currentTransaction()->invoiceId = QStringLiteral("DRAFT-RETURN");

    await(state.completeSignOut());
    await(model.logIn(details));
    // The manager survives for the same user, so a new session must come from the manager having
    // let the old one go, not from a new manager.
    ASSERT_EQ(state.ensurePosSessionManager(), manager);
    const POSSessionPtr after = await(manager->ensureSessionOpened()).value();
    EXPECT_NE(after, before);
    EXPECT_FALSE(after->currentTransaction()->invoiceId.has_value());
    EXPECT_EQ(after->openShift().openShiftId, before->openShift().openShiftId) << "the shift itself stays open";
}

TEST(AppState, NoSessionManagerWithoutASignedInUser)
{
    AppState state(storeWithToken(QString()), removedFine);
    await(state.appModel()->load());
    try {
        state.ensurePosSessionManager();
        // Reached when nothing was thrown; it ends the test, which would otherwise miss the absent
        // exception.
        FAIL() << "a manager was made for nobody";
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "Can't create a POS Session manager without a logged in user");
    }
    // The refused call must leave no half-made manager behind for later callers to find.
    EXPECT_EQ(state.posSessionManager(), nullptr);
}
