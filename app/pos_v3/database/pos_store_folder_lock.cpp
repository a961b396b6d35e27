#include "pos_store_folder_lock.h"

#include "app_localizations.h"
#include "logger_with_tag.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

QString storesFolder(const QString &folder)
{
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
}

QString lockPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("POS.lock"));
}

// Why no file can be written in the folder now, as the system says it; empty when one can. The
// lock file's own error tells no more than that it failed.
QString writeFailure(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("POS.lock.XXXXXX")));
    if (!probe.open())
        return probe.errorString();
    const QByteArray lockSized(64, '\n');
    if (probe.write(lockSized) != lockSized.size() || !probe.flush())
        return probe.errorString();
    return {};
}

} // namespace

POSStoreFolderLock::POSStoreFolderLock(const QString &folder) : m_folder(storesFolder(folder)), m_lock(lockPath(m_folder))
{
    take();
    const LoggerWithTag logger = makeLogger(QStringLiteral("POS Store Lock"));
    if (m_state == State::InUse)
        logger.error(QStringLiteral("Another running instance holds the stores' folder."));
    else if (m_state == State::NotWritable)
        logger.error(QStringLiteral("The stores' folder %1 cannot be written: %2").arg(m_folder, m_failure));
}

QString POSStoreFolderLock::refusal() const
{
    if (m_state == State::InUse)
        return AppLocalizations::text(QStringLiteral("pos_store_in_use"));
    // The cashier is told the folder's name, its place is in the log; the name reads left to right
    // in an Arabic sentence too.
    if (m_state == State::NotWritable)
        return AppLocalizations::text(QStringLiteral("pos_store_folder_not_writable"),
                                      QChar(0x2066) + QDir(m_folder).dirName() + QChar(0x2069));
    return {};
}

void POSStoreFolderLock::take()
{
    // A running instance may hold the lock for days: it is stale only when its process is gone.
    m_lock.setStaleLockTime(0);
    QDir().mkpath(m_folder);
    if (m_lock.tryLock(0)) {
        m_state = State::Held;
        return;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        m_failure = writeFailure(m_folder);
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("The lock file could not be written, though another file in its folder could");
        return;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    bool namesProcess = m_lock.getLockInfo(&pid, &host, &application);
    // An instance that has just made its lock may not have written it yet.
    if (!namesProcess) {
        if (m_lock.tryLock(200)) {
            m_state = State::Held;
            return;
        }
        namesProcess = m_lock.getLockInfo(&pid, &host, &application);
    }
    // A lock naming a process is that process's while the folder can be written: a stale one would
    // have been taken over. In a folder that cannot be written, that is what needs saying first.
    m_failure = writeFailure(m_folder);
    if (!m_failure.isEmpty())
        return;
    if (namesProcess) {
        m_state = State::InUse;
        return;
    }
    if (QFileInfo(lockPath(m_folder)).isDir()) {
        m_failure = QStringLiteral("A folder is in the lock file's place");
        return;
    }
    // A till stopped between making its lock file and writing it leaves one that names nobody. The
    // removal fails while a live instance holds the file's lock.
    if (m_lock.removeStaleLockFile() && m_lock.tryLock(0)) {
        m_state = State::Held;
        return;
    }
    m_failure = QStringLiteral("The lock file names no process and cannot be taken over");
}
