/*
 * Folds connectivity changes and the checker's status reports into one online flag, kept with its
 * previous value. Losing the connection is recorded at once, while any other connectivity change
 * first asks the checker and counts only when the service answers. The checker's own reports are
 * taken as they come. All of these end in `record`, which alone writes the flags and emits their
 * signals.
 */
#include "app_offline_controller.h"

#include "call_failures.h"
#include "configuration/detached_task.h"
#include "configuration/service_configuration.h"
#include "network_information_connectivity.h"
#include "tcp_reachability_checker.h"

#include <QJSEngine>
#include <QPointer>

namespace {

// Only the service itself is probed; without a known service address nothing is.
std::vector<ProbeTarget> serviceProbeTargets()
{
    try {
        return {TcpReachabilityChecker::serviceTarget(QUrl(ServiceConfiguration::ApiUrl()))};
    } catch (const ConfigurationException &) {
        return {};
    }
}

} // namespace

AppOfflineController &AppOfflineController::instance()
{
    static AppOfflineController *controller = new AppOfflineController(
        std::make_unique<NetworkInformationConnectivity>(), std::make_unique<TcpReachabilityChecker>(serviceProbeTargets));
    return *controller;
}

AppOfflineController *AppOfflineController::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could take ownership and delete the instance that C++ callers
    // still use.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

AppOfflineController::AppOfflineController(std::unique_ptr<ConnectivitySource> connectivity,
                                           std::unique_ptr<ReachabilityChecker> checker, QObject *parent)
    : QObject(parent), m_connectivity(std::move(connectivity)), m_checker(std::move(checker))
{
    // Children too, so whoever holds the controller reaches its sources (a test plays the network).
    m_connectivity->setParent(this);
    // The unique_ptr members are destroyed before the QObject base deletes its children, and a
    // deleted child leaves its parent, so neither source is deleted twice.
    m_checker->setParent(this);
    connect(m_connectivity.get(), &ConnectivitySource::connectivityChanged, this, &AppOfflineController::onConnectivityChanged);
    connect(m_checker.get(), &ReachabilityChecker::statusChanged, this, &AppOfflineController::onStatusChanged);
    m_checker->start();
}

void AppOfflineController::onConnectivityChanged(ConnectivityResult result)
{
    m_logger.info(QStringLiteral("Connectivity Changed: ") + connectivityResultName(result));
    if (result == ConnectivityResult::None) {
        record(false);
        return;
    }
    startDetached(recordOnlineWhenReachable(), m_logger);
}

void AppOfflineController::onStatusChanged(bool connected)
{
    m_logger.info(QStringLiteral("Reliability Changed: ") + (connected ? QStringLiteral("connected") : QStringLiteral("disconnected")));
    record(connected);
}

QCoro::Task<> AppOfflineController::recordOnlineWhenReachable()
{
    // The controller may be gone when the probe answers; `self` is then null and no member is
    // touched.
    const QPointer<AppOfflineController> self(this);
    const bool reachable = co_await m_checker->hasConnection();
    // An interface that came up without reaching the service changes nothing; the periodic check decides.
    if (self && reachable)
        record(true);
}

void AppOfflineController::record(bool online)
{
    // Compared before the fields are overwritten. After a first write of true, writing false emits
    // only isOnlineChanged (wasOnline stays true); a second false emits only wasOnlineChanged, as
    // wasOnline now becomes false too.
    const bool isOnlineChanges = !m_written || online != m_isOnline;
    const bool wasOnlineChanges = m_wasOnline != m_isOnline;
    m_wasOnline = m_isOnline;
    m_isOnline = online;
    m_written = true;
    if (wasOnlineChanges)
        emit wasOnlineChanged();
    if (isOnlineChanges)
        emit isOnlineChanged();
}
