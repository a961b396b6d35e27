#include "pos_store_folder_lock.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString lockPath(const QString &folder)
{
    const QString dir = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("POS.lock"));
}

} // namespace

POSStoreFolderLock::POSStoreFolderLock(const QString &folder) : m_lock(lockPath(folder))
{
    // A running instance may hold the lock for days: it is stale only when its process is gone.
    m_lock.setStaleLockTime(0);
    m_held = m_lock.tryLock(0);
}
