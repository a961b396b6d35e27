#include "app_state.h"

#include "app_localizations.h"
#include "app_offline_controller.h"
#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"
#include "notification_comp/push_notification_handler.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "screen_services.h"
#include "totp/validate_totp_controller.h"

#include <QJSEngine>
#include <QPointer>

#include <exception>
#include <stdexcept>

namespace {
QPointer<AppState> s_current;
}

AppState::AppState(std::shared_ptr<CredentialStore> credentials, SubscriptionRemover removeSubscription, QObject *parent)
    : QObject(parent), m_model(new AppModel(std::move(credentials), this)), m_removeSubscription(std::move(removeSubscription))
{
    // The root page chooses once, when the stored user has been read; later sign-ins and sign-outs
    // move on through the routes, so the root page must not follow the model and build home twice.
    m_model->setNotificationCanceller([] { return PushNotificationHandler::instance().cancelAllNotification(); });
    m_model->setOneTimeCodePrompt([](FeatureOutputModel feature) -> QCoro::Task<bool> {
        AppDialogService *dialogs = AppDialogService::current();
        if (!dialogs)
            co_return false;
        co_return co_await ValidateTOTPController::ask(*dialogs, std::move(feature));
    });
    s_current = this;
}

AppState *AppState::create(QQmlEngine *, QJSEngine *)
{
    if (s_current)
        QJSEngine::setObjectOwnership(s_current, QJSEngine::CppOwnership);
    return s_current;
}

AppState *AppState::current()
{
    return s_current;
}

void AppState::start()
{
    if (m_started)
        return;
    m_started = true;
    startDetached(load(), m_logger);
    m_logger.info(QStringLiteral("Current language: ") + AppLocalizations::currentLanguageCode());
}

QCoro::Task<> AppState::load()
{
    const QPointer<AppState> self(this);
    const LoggerWithTag logger = m_logger;
    try {
        // A sign-in or sign-out that overtook this read has loaded the newer session already.
        co_await m_model->load();
        if (self)
            m_userLoaded = true;
    } catch (const std::exception &error) {
        // Without a readable user the sign-in screen is the way on.
        logger.error(QStringLiteral("Reading the stored user failed: ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    try {
        co_await PushNotificationHandler::instance().initialize();
    } catch (const std::exception &error) {
        logger.error(QStringLiteral("Push notifications did not start: ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    m_loaded = true;
    emit homePageChanged();
}

bool AppState::showsHome() const
{
    return m_userLoaded && !m_model->token().isEmpty();
}

QString AppState::homeScreen() const
{
    if (!m_loaded)
        return {};
    return showsHome() ? QStringLiteral("HomeScreen") : QStringLiteral("LoginScreen");
}

QUrl AppState::homeScreenSource() const
{
    if (!m_loaded)
        return {};
    return QUrl(showsHome() ? QStringLiteral("qrc:/Vendora/home/HomeScreen.qml")
                            : QStringLiteral("qrc:/Vendora/identity/LoginScreen.qml"));
}

void AppState::signOut()
{
    startDetached(completeSignOut(), m_logger);
}

QCoro::Task<> AppState::completeSignOut()
{
    const QPointer<AppState> self(this);
    const LoggerWithTag logger = m_logger;
    try {
        co_await m_removeSubscription(m_model->token());
    } catch (const std::exception &error) {
        logger.error(QStringLiteral("Removing the push subscription failed: ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    // Nothing is sent without a signed-in user; the queue waits for the next sign-in.
    if (m_sessionManager)
        m_sessionManager->stopSync();
    try {
        co_await m_model->logOut();
    } catch (const std::exception &error) {
        logger.error(QStringLiteral("Signing out locally failed: ") + QString::fromUtf8(error.what()));
    }
    if (self)
        co_await m_model->load();
}

POSSessionManager *AppState::ensurePosSessionManager()
{
    const QString &organizationCode = m_model->organizationCode();
    const QString &userId = m_model->userId();
    if (m_sessionManager && !organizationCode.isNull() && m_sessionManager->isSameOrganization(organizationCode)
        && !userId.isNull() && m_sessionManager->isSameUser(userId)) {
        // The same user signed in again after signing out.
        if (m_model->isLoggedIn())
            startPosSync();
        return m_sessionManager;
    }
    if (!m_model->isLoggedIn() || organizationCode.isNull() || userId.isNull())
        throw std::logic_error("Can't create a POS Session manager without a logged in user");
    // Views may still hold the previous manager until they are rebuilt.
    if (m_sessionManager) {
        m_sessionManager->stopSync();
        m_sessionManager->deleteLater();
    }
    m_sessionManager = new POSSessionManager(organizationCode, userId, this);
    startPosSync();
    return m_sessionManager;
}

void AppState::startPosSync()
{
    const ScreenServices services = ScreenServices::current();
    // The error policy needs the dialogs, which the first screen brings.
    if (m_sessionManager->sync() || !services.presenter)
        return;
    m_sessionManager->ensureSync({.client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("POSSyncClient")), *m_model),
                                  .onlineSource = &AppOfflineController::instance(),
                                  .policy = services.errorPolicy()});
}

POSSessionManager *AppState::posSessionManager()
{
    try {
        return ensurePosSessionManager();
    } catch (const std::logic_error &error) {
        m_logger.error(QString::fromUtf8(error.what()));
        return nullptr;
    }
}
