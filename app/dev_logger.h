#pragma once

#include <QString>

// Writes records to the app's diagnostic log: each keeps its local time, logger name and text.
class DevLogger
{
public:
    void info(const QString &message, const QString &tag) const;
    // The error object is accepted for the callers' convenience and not written.
    void error(const QString &message, const QString &tag, const QString &error = {}) const;
};
