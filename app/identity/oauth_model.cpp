/*
 * Fetches a provider's sign-in address, hands it to the browser and keeps the outcome as the
 * model's state. start() runs initialize() detached; that chooses the provider, raises the
 * initializing flag and awaits authenticate(), which sets the states. A launched browser leaves
 * the loading state in place, so a refusal or a failed launch is what changes it. Both coroutines
 * hold a QPointer to the model, because it may be destroyed while they wait.
 */
#include "identity/oauth_model.h"

#include "app_localizations.h"
#include "app_model.h"
#include "configuration/detached_task.h"

#include <QPointer>

OAuthModel::OAuthModel(QObject *parent)
    : OAuthModel(ScreenServices::current(), IdentityClient(makeLogger(QStringLiteral("IdentityClient"))), parent)
{
}

OAuthModel::OAuthModel(ScreenServices services, IdentityClient client, QObject *parent)
    : StateModel(makeLogger(QStringLiteral("OAuthModel")), OAuthLoadingState{}, parent), m_services(std::move(services)),
      m_client(std::move(client))
{
    // errorText() translates on each read, so a language change has to raise its notify signal
    // although the state itself stays the same.
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this, &OAuthModel::stateChanged);
}

QString OAuthModel::errorText() const
{
    if (const auto *error = std::get_if<OAuthErrorState>(&state()))
        return AppLocalizations::text(QStringLiteral("oauth_server_error")) + QLatin1Char(' ') + error->failure;
    if (is<OAuthBrowserFailedState>())
        return AppLocalizations::text(QStringLiteral("oauth_browser_not_opened"));
    return {};
}

void OAuthModel::start()
{
    startDetached(initialize(), m_logger);
}

QCoro::Task<> OAuthModel::initialize()
{
    const QPointer<OAuthModel> self(this);
    m_initializing = true;
    emit initializingChanged();
    setState(OAuthLoadingState{});
    // The screen's route and the stored choice are set together by the sign-in screen.
    const OAuthProvider provider = m_services.appModel->lastOAuthProvider().value_or(OAuthProvider::Microsoft);
    m_logger.info(QStringLiteral("No launch URI. Initializing OAuth for provider ") + oauthProviderText(provider));
    try {
        co_await authenticate(provider);
    } catch (...) {
        // The members are touched only while the model lives; the exception goes on to the
        // awaiting caller in either case.
        if (self) {
            m_initializing = false;
            emit initializingChanged();
        }
        throw;
    }
    if (self) {
        m_initializing = false;
        emit initializingChanged();
    }
}

QCoro::Task<> OAuthModel::authenticate(OAuthProvider provider)
{
    const QPointer<OAuthModel> self(this);
    setState(OAuthLoadingState{});
    const OAuthRequestResult result = co_await m_client.requestOAuthUrl(provider);
    if (!self)
        co_return;
    if (const auto *failure = std::get_if<FailedOAuthRequestResult>(&result)) {
        setState(OAuthErrorState{failure->message});
        co_return;
    }
    const QUrl address(std::get<SuccessfulOAuthRequestResult>(result).url);
    // Services without an opener count as a failed launch, just like an opener that answers false.
    const bool launched = m_services.openUrl && m_services.openUrl(address);
    m_logger.info(QStringLiteral("Launch browser result: ") + (launched ? QStringLiteral("true") : QStringLiteral("false")));
    if (!launched)
        setState(OAuthBrowserFailedState{});
}
