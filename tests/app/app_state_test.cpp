#include "app_state.h"
#include "app_storage.h"
#include "in_memory_credential_store.h"
#include "support/await.h"

#include <gtest/gtest.h>

#include <QTest>

#include <stdexcept>

namespace {

QCoro::Task<> removedFine(QString)
{
    co_return;
}

std::shared_ptr<CredentialStore> storeWithToken(const QString &token)
{
    auto store = std::make_shared<InMemoryCredentialStore>();
    if (!token.isNull())
        await(AppStorage(store).setToken(token));
    return store;
}

bool loaded(const AppState &state)
{
    return QTest::qWaitFor([&] { return !state.isLoading(); });
}

} // namespace

TEST(AppState, FirstScreenFollowsTheStoredToken)
{
    struct Case
    {
        const char *name;
        QString token;
        const char *screen;
    };
    const Case cases[] = {
        {"token stored", QStringLiteral("eyJ.session"), "HomeScreen"},
        {"empty token", QStringLiteral(""), "LoginScreen"},
        {"no token", QString(), "LoginScreen"},
    };
    for (const Case &c : cases) {
        AppState state(storeWithToken(c.token), removedFine);
        EXPECT_TRUE(state.isLoading()) << c.name;
        EXPECT_TRUE(state.homeScreen().isEmpty()) << c.name;

        state.start();

        ASSERT_TRUE(loaded(state)) << c.name;
        EXPECT_EQ(state.homeScreen(), QString::fromUtf8(c.screen)) << c.name;
        EXPECT_TRUE(state.homeScreenSource().toString().endsWith(QString::fromUtf8(c.screen) + QStringLiteral(".qml"))) << c.name;
    }
}

TEST(AppState, SignOutEndsOnSignInAlsoWhenTheRemovalFails)
{
    for (const bool removalFails : {false, true}) {
        QStringList removedFor;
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

        EXPECT_EQ(removedFor, QStringList{QStringLiteral("eyJ.session")}) << removalFails;
        EXPECT_FALSE(state.appModel()->isLoggedIn()) << removalFails;
        EXPECT_EQ(state.homeScreen(), QStringLiteral("LoginScreen")) << removalFails;
    }
}
