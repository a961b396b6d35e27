#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// The protected store for secrets (the session token, the features with their one-time-code keys).
class CredentialStore
{
public:
    CredentialStore() = default;
    CredentialStore(const CredentialStore &) = delete;
    CredentialStore &operator=(const CredentialStore &) = delete;
    virtual ~CredentialStore() = default;

    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Both answer whether the store took the change; removing an absent entry succeeds.
    [[nodiscard]] virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> remove(QString key) = 0;
};
