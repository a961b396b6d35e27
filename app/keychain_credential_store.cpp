#include "keychain_credential_store.h"

#include <QCoroSignal>
#include <QFileInfo>
#include <QMetaObject>
#include <qt6keychain/keychain.h>

namespace {

// Off Windows and macOS every keyring lives on the session bus. Without an address for one, asking
// would only wait for a bus to be started for nothing, or for the attempt to fail.
bool mayHaveKeyring()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeFolder.isEmpty() && QFileInfo::exists(runtimeFolder + QStringLiteral("/bus"));
#else
    return true;
#endif
}

// Runs a keyring job to its end. The job deletes itself later, after the caller has read its answer.
QCoro::Task<QKeychain::Error> run(QKeychain::Job *job)
{
    job->setAutoDelete(true);
    // Started from the event loop, so the finished signal cannot come before it is awaited.
    QMetaObject::invokeMethod(job, [job] { job->start(); }, Qt::QueuedConnection);
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error();
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service))
{
    if (!mayHaveKeyring())
        fallBackToMemory(QStringLiteral("no session bus"));
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    if (!m_inMemory) {
        auto *job = new QKeychain::ReadPasswordJob(m_service);
        job->setKey(key);
        const QKeychain::Error error = co_await run(job);
        if (error == QKeychain::NoError)
            co_return job->textData();
        if (error == QKeychain::EntryNotFound)
            co_return std::nullopt;
        fallBackToMemory(job->errorString());
    }
    co_return co_await m_memory.read(key);
}

QCoro::Task<bool> KeychainCredentialStore::write(QString key, QString value)
{
    if (!m_inMemory) {
        auto *job = new QKeychain::WritePasswordJob(m_service);
        job->setKey(key);
        job->setTextData(value);
        if (co_await run(job) == QKeychain::NoError)
            co_return true;
        fallBackToMemory(job->errorString());
    }
    co_return co_await m_memory.write(key, value);
}

QCoro::Task<bool> KeychainCredentialStore::remove(QString key)
{
    if (!m_inMemory) {
        auto *job = new QKeychain::DeletePasswordJob(m_service);
        job->setKey(key);
        const QKeychain::Error error = co_await run(job);
        if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
            co_return true;
        // The keyring answered before and still holds the entry: forgetting it in memory would
        // report a removal that did not happen.
        m_logger.error(QStringLiteral("The keyring refused to remove \"%1\": %2").arg(key, job->errorString()));
        co_return false;
    }
    co_return co_await m_memory.remove(key);
}

void KeychainCredentialStore::fallBackToMemory(const QString &reason)
{
    // Jobs that were already running when the first one failed fail the same way.
    if (m_inMemory)
        return;
    m_inMemory = true;
    m_logger.error(QStringLiteral("No keyring answers (%1): secrets are kept in memory for this run").arg(reason));
}
