#pragma once

#include "identity/identity_client.h"
#include "screen_services.h"
#include "state_model.h"

#include <QtQml/qqmlregistration.h>

// The identity-provider address is being asked for, or the browser has been opened with it.
struct OAuthLoadingState
{
};

// The service refused to give the address; the failure text holds its status and answer.
struct OAuthErrorState
{
    QString failure;
};

// The address came, but no browser could be opened with it: the user must go back.
struct OAuthBrowserFailedState
{
};

// Asks the service for the last chosen provider's sign-in address and opens it in the browser.
class OAuthModel : public StateModel<OAuthLoadingState, OAuthErrorState, OAuthBrowserFailedState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool initializing READ initializing NOTIFY initializingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

public:
    // The identity-provider screen makes it with the services of the run and starts it.
    explicit OAuthModel(QObject *parent = nullptr);
    OAuthModel(ScreenServices services, IdentityClient client, QObject *parent = nullptr);

    [[nodiscard]] bool initializing() const { return m_initializing; }
    // Refused: "oauth_server_error" translated, a blank and the failure text; no browser: why, in
    // the current language; empty while loading.
    [[nodiscard]] QString errorText() const;

    Q_INVOKABLE void start();
    QCoro::Task<> initialize();
    QCoro::Task<> authenticate(OAuthProvider provider);

signals:
    void initializingChanged();

private:
    ScreenServices m_services;
    IdentityClient m_client;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("OAuthModel"));
    bool m_initializing = false;
};
