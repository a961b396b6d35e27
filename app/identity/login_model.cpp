/*
 * Runs the client's sign-in under a time limit and emits changed() once at the start and once at
 * the end, whether it succeeds, fails or times out.
 */
#include "identity/login_model.h"

#include "call_failures.h"

#include <QPointer>

LoginModel::LoginModel(IdentityClient client, Delay delay, QObject *parent)
    : QObject(parent), m_client(std::move(client)), m_delay(std::move(delay))
{
}

QCoro::Task<LoginResult> LoginModel::login(QString deviceId, QString organizationCode, QString password, QString userId)
{
    // The model may be deleted during the wait, so the later signals go through this pointer.
    const QPointer<LoginModel> self(this);
    emit changed();
    std::optional<LoginResult> result;
    try {
        result = co_await withTimeLimit(m_client.logIn(deviceId, organizationCode, password, userId), kLoginTimeLimit, m_delay);
    } catch (...) {
        if (self)
            emit self->changed();
        throw;
    }
    if (self)
        emit self->changed();
    // An empty result means that the time limit ran out first.
    if (!result)
        throw TimeoutException(QStringLiteral("The sign-in got no answer within %1 seconds").arg(kLoginTimeLimit.count()));
    co_return *std::move(result);
}
