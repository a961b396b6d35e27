#include "log_capture.h"

#include <mutex>

namespace {
std::mutex captureMutex;
QStringList captured;

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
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
    m_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList LogCapture::lines() const
{
    const std::lock_guard lock(captureMutex);
    return captured;
}

bool LogCapture::contains(const QString &text) const
{
    const QStringList all = lines();
    return std::any_of(all.begin(), all.end(), [&](const QString &line) { return line.contains(text); });
}
