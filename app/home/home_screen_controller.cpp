/*
 * Drives the home: it fetches the user's features, turns the granted ones into buttons and runs a
 * feature's action when it is launched. getFeatures() puts the server's answer into the app model,
 * and setModulesAndFeatures() builds the modules from there and hands them to quick access, so the
 * rebuild has to follow the fetch. Detached coroutines may outlive the object, so a QPointer tells
 * them after a co_await whether members can still be used. load() also adds the online and
 * role-change subscriptions to those made in the constructor.
 */
#include "home/home_screen_controller.h"

#include "home/home_controller_registry.h"

#include "app_features.h"
#include "app_localizations.h"
#include "app_model.h"
#include "app_offline_controller.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "controls/app_dialog_service.h"
#include "date_time_helper.h"
#include "identity/identity_client.h"
#include "notification_comp/notification_event.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/managers/pos_shift_navigation.h"
#include "pos_v3/master_data/master_data_controller.h"
#include "settings/app_settings_client.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTimeZone>

namespace {

// A row becomes a button only when the app model has its code; the title key is translated at each
// rebuild, and the route is opened through the shift check.
struct PosFeature
{
    const char *titleKey;
    const char *code;
    const char *icon;
    const char *route;
};

constexpr PosFeature kPosFeatures[] = {
    {"sales", "Vendora_Sales", "assets/create_pos_transaction.svg", "/pos/sales"},
    {"search_invoices", "Vendora_Return_Invoice", "assets/return_invoice_feature_icon.svg", "/pos/search-invoices"},
    {"return_item", "Vendora_Returns", "assets/return_item_feature_icon.svg", "/pos/returns"},
    {"payment_entry", "Vendora_Payment_Entry", "assets/payment_entry_feature_icon.svg", "/pos/payment_entry"},
};

} // namespace

HomeScreenController::HomeScreenController(QObject *parent)
    : HomeScreenController(ScreenServices::current(), &AppOfflineController::instance(), QDateTime::currentDateTime, parent)
{
}

// The services are moved into m_services first, so the initializers after it must read from the
// member, not from the emptied parameter. This relies on m_services being declared before
// m_appModel and m_policy.
HomeScreenController::HomeScreenController(ScreenServices services, AppOfflineController *offline, Clock now, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_appModel(*m_services.appModel),
      m_policy(m_services.errorPolicy()), m_offline(offline), m_now(std::move(now)),
      m_modules(new ModuleListModel([this](const FeatureDescription &feature) { launch(feature); }, this)),
      m_quickAccess(new HomeQuickAccessController(m_appModel, [this](const FeatureDescription &feature) { launch(feature); }, this))
{
    HomeControllerRegistry::instance().registerHome(this);
    // Titles are translated when the modules are built.
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this, &HomeScreenController::setModulesAndFeatures);
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this, &HomeScreenController::welcomeTextChanged);
    connect(&m_appModel, &AppModel::changed, this, &HomeScreenController::welcomeTextChanged);
    m_lifecycleSubscription = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                      &HomeScreenController::onApplicationStateChanged);
}

HomeScreenController::~HomeScreenController()
{
    onClose();
    HomeControllerRegistry::instance().remove(this);
    // The event bus listener is not a Qt connection, so it does not end with this QObject and has
    // to be cancelled by its id.
    if (m_rolesSubscription)
        ServiceConfiguration::eventBus().cancel(*m_rolesSubscription);
}

QString HomeScreenController::welcomeText() const
{
    return AppLocalizations::text(QStringLiteral("welcome")) + QLatin1Char(' ') + m_appModel.fullName() + QStringLiteral(" 👋");
}

void HomeScreenController::setLoading(bool loading)
{
    // m_isLoading starts as true, so the first setLoading(true) in load() emits nothing.
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void HomeScreenController::setReloading(bool reloading)
{
    if (reloading == m_isReloading)
        return;
    m_isReloading = reloading;
    emit isReloadingChanged();
}

void HomeScreenController::startLoad()
{
    startDetached(load(), m_logger);
}

void HomeScreenController::startReload()
{
    startDetached(reload(), m_logger);
}

QCoro::Task<> HomeScreenController::load()
{
    const QPointer<HomeScreenController> self(this);
    setLoading(true);
    // The check keeps a repeated load() from connecting twice, which would fetch the features
    // twice at each return online.
    if (m_offline && !m_onlineSubscription)
        m_onlineSubscription = connect(m_offline, &AppOfflineController::isOnlineChanged, this, &HomeScreenController::onOnlineChanged);
    // Both requests run beside the features fetch, so a slow answer to either does not hold up the
    // buttons.
    startDetached(getAppSettings(), m_logger);
    startDetached(getDeletionMasterData(), m_logger);
    // The signed-in user's till starts sending its queued sales, shift or no shift.
    queuedSalesSync();
    registerUpdateRolesNotificationHandler();
    co_await getFeatures();
    if (!self)
        co_return;
    HomeControllerRegistry::instance().registerQuickAccess(this);
    setModulesAndFeatures();
    setLoading(false);
}

QCoro::Task<> HomeScreenController::reload()
{
    if (m_isReloading)
        co_return;
    const QPointer<HomeScreenController> self(this);
    setReloading(true);
    if (POSSyncTransactionController *sync = queuedSalesSync())
        startDetached(sync->sendQueuedNow(), m_logger);
    // The catch lets a failed fetch still reach the flag resets below; otherwise m_isReloading
    // would stay true and each later reload would return at once. A throw from getFeatures() skips
    // the deletion check and the rebuild.
    try {
        co_await getFeatures();
        if (self)
            co_await getDeletionMasterData();
        if (self)
            setModulesAndFeatures();
    } catch (const std::exception &error) {
        m_logger.error(QStringLiteral("Reloading the home failed: ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    setLoading(false);
    setReloading(false);
}

QCoro::Task<> HomeScreenController::getFeatures()
{
    const QPointer<HomeScreenController> self(this);
    const IdentityClient client(LoggerWithTag(QStringLiteral("IdentityClient")));
    const auto result = co_await m_policy.call(client.getFeatures(m_appModel));
    if (!self || !result || !result->isSuccess)
        co_return;
    // Without its list the answer says nothing about the user's features: the stored ones stay.
    if (!result->data || !result->data->features) {
        m_logger.error(QStringLiteral("The features answer is malformed: it holds no features list"));
        co_return;
    }
    // Example: defaults A, B and an answer of B, C, B give A, B after the first entry, then A, B,
    // C, and finally A, C, B.
    QList<FeatureOutputModel> merged = AppFeatures::getDefaultFeatures();
    // A later entry of the same code replaces an earlier one and takes its place at the end.
    for (const FeatureOutputModel &feature : std::as_const(*result->data->features)) {
        merged.removeIf([&](const FeatureOutputModel &existing) { return existing.id == feature.id; });
        merged << feature;
    }
    co_await m_appModel.updateFeatures(merged);
}

QCoro::Task<> HomeScreenController::getAppSettings()
{
    // The logger is copied: the home may go before the answer comes.
    const LoggerWithTag logger = m_logger;
    const AppSettingsClient client(logger, m_appModel);
    const auto result = co_await m_policy.call(client.getAppSettingsV3());
    if (!result || !result->isSuccess || !result->data || !result->data->minimumRequiredVersion)
        co_return;
    const MinimumRequiredVersion &version = *result->data->minimumRequiredVersion;
    // The desktop has no app store to ask about the installed version, so a valid minimum is only logged.
    if (version.buildNumber.value_or(0) > 0 && !version.buildDisplayVersion.value_or(QString()).isEmpty())
        logger.info(QStringLiteral("Minimum required version: ") + *version.buildDisplayVersion);
}

QCoro::Task<> HomeScreenController::getDeletionMasterData()
{
    // The first load and a return to the foreground may ask at the same time: one answer, one dialog.
    // A home whose session was just rejected has no token left to ask with.
    if (m_deletionCheckRunning || !m_appModel.isLoggedIn())
        co_return;
    m_deletionCheckRunning = true;
    const QPointer<HomeScreenController> self(this);
    // The guard clears the flag on each way out, exceptions included; a flag left set would block
    // later checks. It goes through self because the home may be gone by then.
    const auto checkEnded = qScopeGuard([self] {
        if (self)
            self->m_deletionCheckRunning = false;
    });
    // The copy lives in the coroutine frame, so the dialog call at the end does not depend on
    // m_policy, which goes with the home.
    const UnauthorizedHandler policy = m_policy;
    const AppSettingsClient client(m_logger, m_appModel);
    const auto result = co_await policy.call(client.getDeletionMasterData(), false);
    if (!self || !result || !result->isSuccess || !result->data)
        co_return;
    const DeletionMasterDataOutputModel data = *result->data;
    co_await m_appModel.updateEnableUserDeletionRequest(data.enableUserDeletionRequest);
    if (!self)
        co_return;
    if (!data.hasDeletionRequest) {
        co_await m_appModel.removeWillDeleteAt();
        co_return;
    }
    // The text is stored before it is parsed, so an unreadable date still reaches the app model
    // and only the dialog is skipped.
    co_await m_appModel.updateWillDeleteAt(data.willDeleteAt);
    if (!self)
        co_return;
    QDateTime deletion = QDateTime::fromString(data.willDeleteAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!deletion.isValid()) {
        m_logger.error(QStringLiteral("Unreadable deletion date: ") + data.willDeleteAt);
        co_return;
    }
    // The parsed value counts as local time; setting the zone keeps the clock reading and relabels
    // it as UTC. On a machine at UTC+2, 12:00:00 in the answer thus becomes 14:00:00 local before
    // it is compared with m_now().
    deletion.setTimeZone(QTimeZone::utc());
    if (DateTimeHelper::isAfter(deletion.toLocalTime(), m_now()))
        co_await policy.showAccountDeletedDialog(data.willDeleteAt);
}

void HomeScreenController::registerUpdateRolesNotificationHandler()
{
    EventBus &bus = ServiceConfiguration::eventBus();
    // load() can run more than once; without this the earlier listener would stay on the bus and
    // its id would be lost.
    if (m_rolesSubscription)
        bus.cancel(*m_rolesSubscription);
    const QPointer<HomeScreenController> self(this);
    m_rolesSubscription = bus.listen<NotificationEvent<RolesNotification>>([self](const NotificationEvent<RolesNotification> &) {
        if (!self)
            return;
        self->setLoading(true);
        // The pointer is passed as a parameter because a coroutine copies its parameters into its
        // frame, while captures would go with the temporary lambda at the first suspension.
        startDetached(
            [](QPointer<HomeScreenController> controller) -> QCoro::Task<> {
                co_await controller->getFeatures();
                if (controller)
                    controller->setLoading(false);
            }(self),
            self->m_logger);
    });
}

void HomeScreenController::setModulesAndFeatures()
{
    QList<FeatureDescription> features;
    for (const PosFeature &row : kPosFeatures) {
        const QString code = QString::fromLatin1(row.code);
        if (!m_appModel.hasFeature(code))
            continue;
        // The route is captured by value, as the action is kept in the models and runs long after
        // this loop has ended.
        features << FeatureDescription{code, AppLocalizations::text(QString::fromLatin1(row.titleKey)), QString::fromLatin1(row.icon),
                                       [this, route = QString::fromLatin1(row.route)]() { return navigateWithPosShift(route); }};
    }
    m_modules->setModules({ModuleDescription{QStringLiteral("Vendora"), AppLocalizations::text(QStringLiteral("zunta_pos")),
                                             QStringLiteral("/pos"), QStringLiteral("assets/zunta_pos_module_icon.svg"), features}});
    // This must come after setModules(): quick access copies its titles and actions from the
    // modules it is given, so the reverse order would leave it with the previous ones.
    m_quickAccess->loadFeatures(m_modules);
}

void HomeScreenController::onClose()
{
    // The destructor calls this again after the view did; disconnecting a connection that is
    // already gone merely returns false. The roles listener stays until destruction.
    disconnect(m_onlineSubscription);
    disconnect(m_lifecycleSubscription);
}

void HomeScreenController::onOnlineChanged()
{
    // Only a change from offline to online goes on: isOnline() must be true while wasOnline() is
    // false.
    if (!m_offline || !m_offline->isOnline() || m_offline->wasOnline())
        return;
    startDetached(
        [](QPointer<HomeScreenController> self) -> QCoro::Task<> {
            co_await self->getFeatures();
            if (!self)
                co_return;
            self->setModulesAndFeatures();
            self->setLoading(false);
        }(this),
        m_logger);
}

void HomeScreenController::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Other states are ignored; a check still running from load() makes this one return early
    // through m_deletionCheckRunning.
    if (state == Qt::ApplicationActive)
        startDetached(getDeletionMasterData(), m_logger);
}

void HomeScreenController::launch(const FeatureDescription &feature)
{
    startDetached(runFeature(feature), m_logger);
}

// The feature is taken by value because the caller's reference may die while this waits, for
// instance when a language change rebuilds the modules.
QCoro::Task<> HomeScreenController::runFeature(FeatureDescription feature)
{
    const QPointer<HomeScreenController> self(this);
    bool platformFeature = false;
    // The flag is captured by reference and read right after the call, so this depends on the
    // callbacks running before checkPlatformFeature() returns.
    AppFeatures::checkPlatformFeature(
        feature.id, [&] { platformFeature = true; },
        [] {
            if (AppDialogService *dialogs = AppDialogService::current())
                startDetached([](AppDialogService *service) -> QCoro::Task<> {
                    co_await service->showDialog(QUrl(QStringLiteral("qrc:/Vendora/controls/FeatureNotSupportedPopup.qml")));
                }(dialogs), makeLogger(QStringLiteral("HomePageState")));
        });
    if (!platformFeature)
        co_return;
    const bool allowed = co_await m_appModel.checkTOTPFeature(feature.id);
    // A refused code ends here silently, and so does a feature without an action, since calling an
    // empty std::function would throw.
    if (self && allowed && feature.action)
        co_await feature.action();
}

POSSyncTransactionController *HomeScreenController::queuedSalesSync() const
{
    // Null when the services have no provider function or the provider has no manager; reload()
    // then skips sending.
    POSSessionManager *manager = m_services.posSessionManager ? m_services.posSessionManager() : nullptr;
    return manager ? manager->sync() : nullptr;
}

QCoro::Task<> HomeScreenController::navigateWithPosShift(QString route)
{
    POSSessionManager *manager = m_services.posSessionManager ? m_services.posSessionManager() : nullptr;
    // isOnline holds its own QPointer copy, so it does not need this object, and a missing or
    // destroyed offline controller reads as offline.
    POSProfileDownload download{
        .isOnline = [offline = m_offline] { return offline && offline->isOnline(); },
        .confirm = &AppDialogService::confirm,
        .downloadDialog = &MasterDataController::showMasterDataLoader,
    };
    // This function is no coroutine itself: it hands on the navigation's task, so what that task
    // needs later, such as the route, is captured by value.
    return POSShiftNavigation::navigateWithPosShift(this, m_services, [route](const POSSessionPtr &) { return route; },
                                                    manager, std::move(download));
}
