#include "tcp_reachability_checker.h"

#include "configuration/detached_task.h"
#include "logger_with_tag.h"

#include <QCoroSignal>
#include <QPointer>
#include <QTcpSocket>

namespace {

// A time limit that ran out while the app itself was too busy to hear the answer says nothing
// about the service: the socket is asked directly. Only a connection under way is polled, since
// waiting on a name lookup would block. The poll is the shortest the socket makes: given no time at
// all, it gives up on the connection without looking.
bool answeredMeanwhile(QTcpSocket &socket)
{
    return socket.state() == QAbstractSocket::ConnectedState
           || (socket.state() == QAbstractSocket::ConnectingState && socket.waitForConnected(1));
}

QCoro::Task<bool> acceptsConnection(ProbeTarget target)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + target.timeout;
    QTcpSocket socket;
    socket.connectToHost(target.host, target.port);
    while (socket.state() != QAbstractSocket::ConnectedState) {
        if (socket.state() == QAbstractSocket::UnconnectedState)
            co_return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !co_await qCoro(&socket, &QAbstractSocket::stateChanged, left))
            co_return answeredMeanwhile(socket);
    }
    socket.abort();
    co_return true;
}

} // namespace

TcpReachabilityChecker::TcpReachabilityChecker(std::vector<ProbeTarget> targets, std::chrono::milliseconds interval,
                                               QObject *parent)
    : TcpReachabilityChecker([targets = std::move(targets)] { return targets; }, interval, parent)
{
}

TcpReachabilityChecker::TcpReachabilityChecker(TargetSource targets, std::chrono::milliseconds interval, QObject *parent)
    : ReachabilityChecker(parent), m_targets(std::move(targets))
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, [this] { startDetached(checkNow(), makeLogger(QStringLiteral("ReachabilityChecker"))); });
}

ProbeTarget TcpReachabilityChecker::serviceTarget(const QUrl &baseUrl)
{
    const int defaultPort = baseUrl.scheme() == QLatin1String("http") ? 80 : 443;
    return {baseUrl.host(), static_cast<quint16>(baseUrl.port(defaultPort))};
}

QCoro::Task<bool> TcpReachabilityChecker::hasConnection()
{
    // Every probe starts now; a later one may already have answered while an earlier one is awaited.
    const std::vector<ProbeTarget> targets = m_targets();
    std::vector<QCoro::Task<bool>> probes;
    for (const ProbeTarget &target : targets)
        probes.push_back(acceptsConnection(target));
    for (auto &probe : probes) {
        if (co_await std::move(probe))
            co_return true;
    }
    co_return false;
}

void TcpReachabilityChecker::start()
{
    m_timer.start();
    startDetached(checkNow(), makeLogger(QStringLiteral("ReachabilityChecker")));
}

QCoro::Task<> TcpReachabilityChecker::checkNow()
{
    const QPointer<TcpReachabilityChecker> self(this);
    const bool connected = co_await hasConnection();
    if (!self || m_lastReported == connected)
        co_return;
    m_lastReported = connected;
    emit statusChanged(connected);
}
