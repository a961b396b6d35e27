/*
 * Fingerprints the closed store file with stat and compares that with a saved copy at the next
 * open: note writes it, isAsLeft checks it, forget deletes it.
 */
#include "pos_store_clean_close.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace {

QString notePath(const QString &path)
{
    return path + QStringLiteral("-closed");
}

QString logPath(const QString &path)
{
    return path + QStringLiteral("-wal");
}

// The file's place and its size and times on disk: any write to it, or a file put in its place, changes it.
QByteArray fileStamp(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // The change time is in the stamp since setting a file's modification time back still moves
    // it.
    return QStringLiteral("%1 %2 %3 %4.%5 %6.%7")
        .arg(quint64(info.st_dev))
        .arg(quint64(info.st_ino))
        .arg(qint64(info.st_size))
        .arg(qint64(info.st_mtim.tv_sec))
        .arg(qint64(info.st_mtim.tv_nsec))
        .arg(qint64(info.st_ctim.tv_sec))
        .arg(qint64(info.st_ctim.tv_nsec))
        .toUtf8();
}

} // namespace

bool POSStoreCleanClose::isAsLeft(const QString &path)
{
    // A missing log has size 0 here, so only a log with bytes in it rules the file out.
    if (QFileInfo(logPath(path)).size() > 0)
        return false;
    QFile note(notePath(path));
    if (!note.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stamp = fileStamp(path);
    return !stamp.isEmpty() && note.readAll() == stamp;
}

void POSStoreCleanClose::forget(const QString &path)
{
    QFile::remove(notePath(path));
}

void POSStoreCleanClose::note(const QString &path)
{
    if (QFileInfo::exists(logPath(path)))
        return;
    const QByteArray stamp = fileStamp(path);
    // QSaveFile replaces the note only at commit, so a failed write leaves no half-written note.
    QSaveFile note(notePath(path));
    if (stamp.isEmpty() || !note.open(QIODevice::WriteOnly) || note.write(stamp) != stamp.size())
        return;
    note.commit();
}
