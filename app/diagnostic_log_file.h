#pragma once

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QString>

#include <functional>

// Keeps the diagnostic log in the logs folder for the log list: every record the app logs goes to
// the file of its day, and the oldest files go once the folder holds more than its bound.
class DiagnosticLogFile
{
public:
    using Clock = std::function<QDateTime()>;
    static constexpr qint64 defaultMaxTotalBytes = 20 * 1024 * 1024;

    // Takes the app's records from now on, until it goes.
    explicit DiagnosticLogFile(QString folder, qint64 maxTotalBytes = defaultMaxTotalBytes, Clock now = &QDateTime::currentDateTime);
    ~DiagnosticLogFile();
    DiagnosticLogFile(const DiagnosticLogFile &) = delete;
    DiagnosticLogFile &operator=(const DiagnosticLogFile &) = delete;

    // The "logs" folder in the application-support folder.
    [[nodiscard]] static QString defaultFolder();
    [[nodiscard]] static QString fileNameOf(QDate day);

    void write(const QString &record);

private:
    void openDay(QDate day);
    // Removes the oldest files of other days while the folder holds more than the bound.
    void prune();

    QString m_folder;
    qint64 m_maxTotalBytes;
    Clock m_now;
    QMutex m_mutex;
    QFile m_file;
    QDate m_day;
    qint64 m_otherDaysBytes = 0;
    bool m_full = false;
};
