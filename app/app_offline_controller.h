#pragma once

#include "connectivity_source.h"
#include "logger_with_tag.h"
#include "reachability_checker.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

// Whether the service can be reached now, with the value it had before its last write.
class AppOfflineController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)
    Q_PROPERTY(bool wasOnline READ wasOnline NOTIFY wasOnlineChanged)

public:
    // The one instance of the app, made on first use: the platform's network information and a
    // probe of the current environment's service every 30 seconds.
    [[nodiscard]] static AppOfflineController &instance();
    static AppOfflineController *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    // Starts listening to both sources at once; the first reachability check runs without being awaited.
    AppOfflineController(std::unique_ptr<ConnectivitySource> connectivity, std::unique_ptr<ReachabilityChecker> checker,
                         QObject *parent = nullptr);

    [[nodiscard]] bool isOnline() const { return m_isOnline; }
    [[nodiscard]] bool wasOnline() const { return m_wasOnline; }

signals:
    void isOnlineChanged();
    void wasOnlineChanged();

private:
    void onConnectivityChanged(ConnectivityResult result);
    void onStatusChanged(bool connected);
    QCoro::Task<> recordOnlineWhenReachable();
    void record(bool online);

    std::unique_ptr<ConnectivitySource> m_connectivity;
    std::unique_ptr<ReachabilityChecker> m_checker;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("AppOfflineController"));
    bool m_isOnline = true;
    bool m_wasOnline = true;
    bool m_written = false;
};
