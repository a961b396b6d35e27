/*
 * Gathers logged messages in one list for the whole process, through the sink it sets on
 * QmlWarnings, so one LogCapture should live at a time.
 */
#include "log_capture.h"

#include "qml_warnings.h"

#include <mutex>

namespace {
std::mutex captureMutex;
QStringList captured;

void capture(QtMsgType, const QString &message)
{
    const std::lock_guard lock(captureMutex);
    captured << message;
}
} // namespace

LogCapture::LogCapture()
{
    {
        const std::lock_guard lock(captureMutex);
        captured.clear();
    }
    QmlWarnings::setCapture(capture);
}

LogCapture::~LogCapture()
{
    QmlWarnings::setCapture(nullptr);
}

QStringList LogCapture::lines() const
{
    const std::lock_guard lock(captureMutex);
    return captured;
}

bool LogCapture::contains(const QString &text) const
{
    // Searches a copy, so the lock is not held while the lines are compared.
    const QStringList all = lines();
    return std::any_of(all.begin(), all.end(), [&](const QString &line) { return line.contains(text); });
}
