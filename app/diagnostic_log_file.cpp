/*
 * Copies the app's own log records into one file per day by hooking Qt's global message handler.
 * The constructor installs the hook and the destructor restores the earlier one, with the active
 * object reachable through a file-level pointer because a handler is a plain function. Each write
 * switches files when the day changes and keeps a running size of the other days' files for the
 * size bound.
 */
#include "diagnostic_log_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {

DiagnosticLogFile *s_current = nullptr;
QtMessageHandler s_previous = nullptr;

// The records of the app's own logging category, as its loggers write them.
void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (s_current && context.category && qstrcmp(context.category, "vendora") == 0)
        s_current->write(message);
    // The handler found at installation still gets every message, so normal output continues.
    if (s_previous)
        s_previous(type, context, message);
}

const QString kFullNotice = QStringLiteral("The log of this day has reached its size; later records are left out.");

} // namespace

DiagnosticLogFile::DiagnosticLogFile(QString folder, qint64 maxTotalBytes, Clock now)
    : m_folder(std::move(folder)), m_maxTotalBytes(maxTotalBytes), m_now(std::move(now))
{
    QDir().mkpath(m_folder);
    // Set before the hook goes in, so the first message already finds its target.
    s_current = this;
    s_previous = qInstallMessageHandler(handleMessage);
}

DiagnosticLogFile::~DiagnosticLogFile()
{
    qInstallMessageHandler(s_previous);
    s_current = nullptr;
    s_previous = nullptr;
}

QString DiagnosticLogFile::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
}

QString DiagnosticLogFile::fileNameOf(QDate day)
{
    // ISO dates put year, month and day in fixed-width order, which lets prune() sort by name.
    return QStringLiteral("vendora-%1.log").arg(day.toString(Qt::ISODate));
}

void DiagnosticLogFile::write(const QString &record)
{
    // Messages can come from several threads. openDay() and prune() run under this lock and must
    // not take it again, as QMutex is not recursive.
    const QMutexLocker lock(&m_mutex);
    const QDate today = m_now().date();
    // The day starts as a null date, so the first record opens a file.
    if (today != m_day)
        openDay(today);
    if (m_full || !m_file.isOpen())
        return;
    const QByteArray line = (record + QLatin1Char('\n')).toUtf8();
    if (m_otherDaysBytes + m_file.size() + line.size() > m_maxTotalBytes) {
        prune();
        if (m_otherDaysBytes + m_file.size() + line.size() > m_maxTotalBytes) {
            // The flag makes later calls return early, so the notice is written once; openDay()
            // clears it.
            m_full = true;
            m_file.write((kFullNotice + QLatin1Char('\n')).toUtf8());
            m_file.flush();
            return;
        }
    }
    m_file.write(line);
    // Flushed at once: the records before a crash are the ones wanted.
    m_file.flush();
}

void DiagnosticLogFile::openDay(QDate day)
{
    m_file.close();
    m_day = day;
    m_full = false;
    m_file.setFileName(QDir(m_folder).filePath(fileNameOf(day)));
    if (!m_file.open(QIODevice::Append | QIODevice::Text))
        return;
    m_otherDaysBytes = 0;
    for (const QFileInfo &file : QDir(m_folder).entryInfoList({QStringLiteral("vendora-*.log")}, QDir::Files)) {
        if (file.fileName() != fileNameOf(day))
            m_otherDaysBytes += file.size();
    }
    prune();
}

void DiagnosticLogFile::prune()
{
    // The names carry their day, so their order is the days' order.
    QFileInfoList files = QDir(m_folder).entryInfoList({QStringLiteral("vendora-*.log")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (m_otherDaysBytes + m_file.size() <= m_maxTotalBytes)
            return;
        // The current day's file is open for writing and is never removed.
        if (file.fileName() == fileNameOf(m_day))
            continue;
        // Only a successful removal lowers the total. With a bound of 100, older files of 40 and
        // 50 and 30 today, removing the 40 leaves 80 and the loop stops.
        if (QFile::remove(file.filePath()))
            m_otherDaysBytes -= file.size();
    }
}
