#pragma once

#include "reachability_checker.h"

#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// Probes TCP connections to the given targets, all at the same time.
class TcpReachabilityChecker : public ReachabilityChecker
{
    Q_OBJECT

public:
    // Asked before every probe, so a changed address is probed from the next check on.
    using TargetSource = std::function<std::vector<ProbeTarget>()>;

    explicit TcpReachabilityChecker(TargetSource targets, std::chrono::milliseconds interval = std::chrono::seconds(30),
                                    QObject *parent = nullptr);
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
    TargetSource m_targets;
    QTimer m_timer;
    std::optional<bool> m_lastReported;
};
