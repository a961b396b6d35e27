/*
 * Keeps the entries in a hash and answers without waiting; writing an existing key replaces its
 * value, and removing an absent one still answers true.
 */
#include "in_memory_credential_store.h"

QCoro::Task<std::optional<QString>> InMemoryCredentialStore::read(QString key)
{
    const auto entry = m_entries.constFind(key);
    co_return entry == m_entries.constEnd() ? std::nullopt : std::optional<QString>(*entry);
}

QCoro::Task<bool> InMemoryCredentialStore::write(QString key, QString value)
{
    m_entries.insert(key, value);
    co_return true;
}

QCoro::Task<bool> InMemoryCredentialStore::remove(QString key)
{
    m_entries.remove(key);
    co_return true;
}
