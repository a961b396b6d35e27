#pragma once

#include "configuration/unauthorized_handler.h"
#include "event_bus.h"
#include "home/home_quick_access_controller.h"
#include "home/module_list_model.h"
#include "screen_services.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppModel;
class AppOfflineController;
class POSSyncTransactionController;

// The home's state: the user's features turned into modules and feature buttons, quick access,
// the loading flag, and the account-deletion check at load and at every return to the foreground.
class HomeScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isReloading READ isReloading NOTIFY isReloadingChanged)
    Q_PROPERTY(ModuleListModel *modules READ modules CONSTANT)
    Q_PROPERTY(HomeQuickAccessController *quickAccess READ quickAccess CONSTANT)
    Q_PROPERTY(QString welcomeText READ welcomeText NOTIFY welcomeTextChanged)

public:
    using Clock = std::function<QDateTime()>;
    // Asks the user for a feature's one-time code when it needs one; true when it may run.
    using FeatureGate = std::function<QCoro::Task<bool>(QString featureId)>;

    // The home screen makes it with the services of the run.
    explicit HomeScreenController(QObject *parent = nullptr);
    HomeScreenController(ScreenServices services, AppOfflineController *offline, Clock now = QDateTime::currentDateTime,
                         QObject *parent = nullptr);
    ~HomeScreenController() override;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    // A pull-to-refresh or sync reload runs; another one meanwhile is ignored.
    [[nodiscard]] bool isReloading() const { return m_isReloading; }
    [[nodiscard]] ModuleListModel *modules() const { return m_modules; }
    [[nodiscard]] HomeQuickAccessController *quickAccess() const { return m_quickAccess; }
    // The banner's greeting of the signed-in user, in the current language.
    [[nodiscard]] QString welcomeText() const;

    QCoro::Task<> load();
    QCoro::Task<> reload();
    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void startReload();
    // Rebuilds the modules from the granted features, in the current language.
    Q_INVOKABLE void setModulesAndFeatures();

    QCoro::Task<> getFeatures();
    QCoro::Task<> getAppSettings();
    QCoro::Task<> getDeletionMasterData();
    void registerUpdateRolesNotificationHandler();
    // Releases the subscriptions; the view calls it when it goes.
    Q_INVOKABLE void onClose();

signals:
    void isLoadingChanged();
    void isReloadingChanged();
    void welcomeTextChanged();

private:
    void setLoading(bool loading);
    void setReloading(bool reloading);
    void onOnlineChanged();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void launch(const FeatureDescription &feature);
    QCoro::Task<> runFeature(FeatureDescription feature);
    // The sender of the signed-in user's queued sales; asking for the till starts it.
    POSSyncTransactionController *queuedSalesSync() const;
    // Opens a point-of-sale screen once the user has an open shift.
    QCoro::Task<> navigateWithPosShift(QString route);

    ScreenServices m_services;
    AppModel &m_appModel;
    UnauthorizedHandler m_policy;
    QPointer<AppOfflineController> m_offline;
    Clock m_now;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("HomePageState"));
    bool m_isLoading = true;
    bool m_isReloading = false;
    bool m_deletionCheckRunning = false;
    ModuleListModel *m_modules;
    HomeQuickAccessController *m_quickAccess;
    QMetaObject::Connection m_onlineSubscription;
    QMetaObject::Connection m_lifecycleSubscription;
    std::optional<EventBus::ListenerId> m_rolesSubscription;
};
