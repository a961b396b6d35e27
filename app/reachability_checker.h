#pragma once

#include <QCoroTask>
#include <QObject>

#include <chrono>

// One address the reachability check tries to open a TCP connection to.
struct ProbeTarget
{
    QString host;
    quint16 port = 0;
    std::chrono::milliseconds timeout{3000};
};

// Tells whether the service can be reached: on demand, and as a stream of changes.
class ReachabilityChecker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // True when at least one target accepts a connection within its time-out.
    virtual QCoro::Task<bool> hasConnection() = 0;
    // Checks once at once, then periodically; reports a status only when it differs from the last one.
    virtual void start() = 0;

signals:
    void statusChanged(bool connected);
};
