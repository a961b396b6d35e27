#pragma once

#include "configuration/time_limit.h"
#include "identity/identity_client.h"

#include <QObject>

// Runs the password sign-in for the sign-in screen, giving the service ten seconds to answer.
class LoginModel : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kLoginTimeLimit{10};

    explicit LoginModel(IdentityClient client, Delay delay = realDelay(), QObject *parent = nullptr);

    // Throws TimeoutException when the service does not answer in time; other failures pass unchanged.
    QCoro::Task<LoginResult> login(QString deviceId, QString organizationCode, QString password, QString userId);

signals:
    void changed();

private:
    IdentityClient m_client;
    Delay m_delay;
};
