#pragma once

#include <QString>

#include <chrono>

// Timing events of service calls, written to the console.
class AppCenterEvents
{
public:
    // The duration is reported in whole milliseconds, truncated.
    static void trackEvent(const QString &name, std::chrono::microseconds duration);
    static void trackLogin(std::chrono::microseconds duration);
    static void trackOAuthRequest(std::chrono::microseconds duration);
};
