#pragma once

#include "credential_store.h"
#include "in_memory_credential_store.h"
#include "logger_with_tag.h"

namespace QKeychain {
class Job;
}

// Secrets in the platform's keyring (Windows Credential Manager, Secret Service). When no keyring
// answers, the secrets are kept in memory for this run, never in a plain file, and that is logged once.
// A removal that a working keyring refuses is reported as failed.
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Vendora"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    void fallBackToMemory(const QString &reason);

    QString m_service;
    bool m_inMemory = false;
    InMemoryCredentialStore m_memory;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("Credential Store"));
};
