#pragma once

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>
#include <vector>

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

// Probes TCP connections to the given targets, all at the same time.
class TcpReachabilityChecker : public ReachabilityChecker
{
    Q_OBJECT

public:
    explicit TcpReachabilityChecker(std::vector<ProbeTarget> targets,
                                    std::chrono::milliseconds interval = std::chrono::seconds(30),
                                    QObject *parent = nullptr);

    // The service's own host and port (the scheme's port when the address names none).
    [[nodiscard]] static ProbeTarget serviceTarget(const QUrl &baseUrl);

    QCoro::Task<bool> hasConnection() override;
    void start() override;
    // One periodic step: check, and report when the status changed.
    QCoro::Task<> checkNow();

private:
    std::vector<ProbeTarget> m_targets;
    QTimer m_timer;
    std::optional<bool> m_lastReported;
};
