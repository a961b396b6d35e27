#include "keychain_credential_store.h"
#include "support/await.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// Tests run without a keyring: the store must still keep secrets for the run, and say so once.
TEST(KeychainCredentialStore, KeepsSecretsForTheRunWhenNoKeyringAnswers)
{
    LogCapture capture;
    KeychainCredentialStore store(QStringLiteral("VendoraTests"));

    EXPECT_TRUE(await(store.write(QStringLiteral("UserToken"), QStringLiteral("t1"))));
    EXPECT_EQ(await(store.read(QStringLiteral("UserToken"))), QStringLiteral("t1"));
    EXPECT_TRUE(await(store.remove(QStringLiteral("UserToken"))));
    EXPECT_FALSE(await(store.read(QStringLiteral("UserToken"))).has_value());

    const QStringList lines = capture.lines();
    EXPECT_LE(std::ranges::count_if(lines, [](const QString &line) { return line.contains(QStringLiteral("No keyring")); }), 1);
    EXPECT_FALSE(capture.contains(QStringLiteral("t1")));
}

TEST(KeychainCredentialStore, SaysOnceWhenReadsStartedTogetherFindNoKeyring)
{
    LogCapture capture;
    KeychainCredentialStore store(QStringLiteral("VendoraTests"));

    auto token = store.read(QStringLiteral("UserToken"));
    auto features = store.read(QStringLiteral("Features"));
    EXPECT_FALSE(await(std::move(token)).has_value());
    EXPECT_FALSE(await(std::move(features)).has_value());

    EXPECT_EQ(std::ranges::count_if(capture.lines(), [](const QString &line) { return line.contains(QStringLiteral("No keyring")); }), 1);
}

// A till with no session bus has no keyring: the stored user is read at once, so the sign-in page
// follows the loading indicator without a wait for a bus that never comes.
TEST(KeychainCredentialStore, AnswersAtOnceWithoutASessionBus)
{
    const QTemporaryDir runtimeFolder;
    const QByteArray busAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", runtimeFolder.path().toLocal8Bit());
    LogCapture capture;
    KeychainCredentialStore store(QStringLiteral("VendoraTests"));

    auto token = store.read(QStringLiteral("UserToken"));

    EXPECT_TRUE(token.isReady());
    EXPECT_FALSE(await(std::move(token)).has_value());
    EXPECT_TRUE(capture.contains(QStringLiteral("No keyring")));
    for (const auto &[name, value] : {std::pair{"XDG_RUNTIME_DIR", runtime}, std::pair{"DBUS_SESSION_BUS_ADDRESS", busAddress}}) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}
