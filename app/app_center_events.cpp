/*
 * Writes the elapsed time of a service call as one info line through Qt's logging; the login and
 * OAuth variants only fix the event name.
 */
#include "app_center_events.h"

#include <QDebug>

void AppCenterEvents::trackEvent(const QString &name, std::chrono::microseconds duration)
{
    // 1999 microseconds are reported as 1 ms.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(duration);
    qInfo().noquote() << QStringLiteral("EventTracker: %1, Elapsed: %2 ms").arg(name).arg(elapsed.count());
}

void AppCenterEvents::trackLogin(std::chrono::microseconds duration)
{
    trackEvent(QStringLiteral("Login"), duration);
}

void AppCenterEvents::trackOAuthRequest(std::chrono::microseconds duration)
{
    trackEvent(QStringLiteral("OAuth request"), duration);
}
