#include "keychain_credential_store.h"
#include "support/await.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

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
