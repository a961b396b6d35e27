/*
 * Sends the sign-in, OAuth address and features requests and turns each HTTP answer into a result
 * value. All three take the same path: send, read the body into an ApiResponse, then choose the
 * result by status code, so the body is parsed before the status decides anything. The two sign-in
 * requests build their headers here, while the features request goes through ApiCalls with the
 * user's token. The client holds nothing between calls but its logger.
 */
#include "identity/identity_client.h"

#include "api_calls.h"
#include "app_center_events.h"
#include "app_localizations.h"
#include "app_model.h"
#include "configuration/service_configuration.h"
#include "http_transport.h"
#include "secret_masking.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

HttpTransport::Headers signInHeaders(const std::optional<QString> &organizationCode)
{
    HttpTransport::Headers headers{{"Content-Type", "application/json"},
                                   {"x-functions-key", ServiceConfiguration::FuncKey().toUtf8()}};
    // Without a code the header is left out altogether, not sent empty; requestOAuthUrl() has no
    // organization to name.
    if (organizationCode)
        headers.append(std::pair<QByteArray, QByteArray>("x-organization-code", organizationCode->toUtf8()));
    headers.append(std::pair<QByteArray, QByteArray>("x-client-name", "Orbisk"));
    headers.append(std::pair<QByteArray, QByteArray>("x-client-version", ServiceConfiguration::clientVersion().toUtf8()));
    headers.append(std::pair<QByteArray, QByteArray>("Accept-Language", AppLocalizations::currentLanguageCode().toUtf8()));
    return headers;
}

// A text as a JSON string literal, quotes and escapes included.
QByteArray jsonText(const QString &text)
{
    // The text is wrapped in an array of one element and the brackets are cut off again: a"b
    // becomes ["a\"b"] and then "a\"b". Qt does the escaping, so quotes or backslashes in a
    // password cannot break the hand-written body.
    return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

std::chrono::microseconds elapsedOf(const QElapsedTimer &timer)
{
    // The cast cuts off and does not round: 1999 ns give 1 µs.
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(timer.nsecsElapsed()));
}

QString statusFailureText(const QString &lead, const HttpResponse &response)
{
    // The body is masked here because the text goes to the log and, for the OAuth request, into
    // the result as well.
    return lead + QString::number(response.statusCode) + QStringLiteral("\r\nResponse body:\r\n")
        + SecretMasking::mask(response.body);
}

} // namespace

QString formatElapsed(std::chrono::microseconds elapsed)
{
    const qint64 total = elapsed.count();
    const qint64 seconds = total / 1'000'000;
    // For 3'725'000'042 µs, `seconds` is 3725, which gives 1 hour, 62 % 60 = 2 minutes, 5 seconds
    // and a rest of 42: "1:02:05.000042". Hours are neither padded nor wrapped at 24.
    return QStringLiteral("%1:%2:%3.%4")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 1'000'000, 6, 10, QLatin1Char('0'));
}

QString getProviderUrlPath(OAuthProvider provider)
{
    // Whatever is not Microsoft takes the Apple value, here and in getRedirectUrlForProvider(). A
    // provider added to the enum needs a branch in both.
    return provider == OAuthProvider::Microsoft ? QStringLiteral("MsAzureAd") : QStringLiteral("Apple");
}

QString getRedirectUrlForProvider(OAuthProvider provider)
{
    return provider == OAuthProvider::Microsoft ? QStringLiteral("orbisk://msazuread") : QStringLiteral("orbisk://apple");
}

QCoro::Task<LoginResult> IdentityClient::logIn(QString deviceId, QString organizationCode, QString password, QString userId) const
{
    // Copied before the first co_await, as the client may be gone when the answer arrives; nothing
    // after that point touches a member. The parameters are taken by value for the same reason.
    const LoggerWithTag logger = m_logger;
    logger.info(QStringLiteral("'%1' logging in to org '%2' deviceId '%3'").arg(userId, organizationCode, deviceId));

    QElapsedTimer stopwatch;
    stopwatch.start();
    // Written by hand: QJsonObject sorts its keys and the service reads them in this order.
    const QByteArray json = "{\"apiVersion\":2,\"UserId\":" + jsonText(userId) + ",\"Password\":" + jsonText(password)
        + ",\"DeviceId\":" + jsonText(deviceId) + "}";
    const HttpResponse response = co_await HttpTransport::send(
        "POST", QUrl(ServiceConfiguration::ApiUrl() + QStringLiteral("/api/identity/login"), QUrl::TolerantMode),
        signInHeaders(organizationCode), json);
    // Taken before parsing, so the log can show the time of the request alone beside the total.
    const auto withoutJson = elapsedOf(stopwatch);

    std::optional<LoginResponse> answer;
    try {
        answer = LoginResponse::fromBody(response.bodyBytes, LoginOutputModel::fromJson);
    } catch (const FormatException &) {
        // This applies whatever the status: an HTML error page sent with a 502 ends here and never
        // reaches the switch below.
        logger.error(QStringLiteral("Login answer is not JSON (status %1)").arg(response.statusCode));
        co_return InvalidLoginResult{};
    }
    const auto total = elapsedOf(stopwatch);
    logger.info(QStringLiteral("Login time: %1 (%2 without json)").arg(formatElapsed(total), formatElapsed(withoutJson)));
    // Refused sign-ins are timed too, since this runs before the status is examined.
    AppCenterEvents::trackLogin(total);

    switch (response.statusCode) {
    case 200: {
        logger.info(QStringLiteral("Login succeeded"));
        // A 200 without the data or the roles breaks the contract with the service, so it is
        // thrown and not reported as a refusal. An empty role list is accepted.
        if (!answer->data)
            throw TypeException(QStringLiteral("The sign-in answer has no \"data\""));
        const UserOutputModel &user = answer->data->user;
        if (!user.roles)
            throw TypeException(QStringLiteral("The signed-in user has no \"roles\""));
        // Filled by position, in the member order of SuccessfulLoginResult, where fullName stands
        // before email; UserOutputModel has them the other way round. Two swapped strings would
        // still compile. The empty braces are the roles, added below.
        SuccessfulLoginResult result{user.token, user.userId, user.userName, user.fullName, user.email, {},
                                     user.masterImage, user.profilePicture, user.company};
        // A role without a name keeps its place as an empty string.
        for (const RoleOutputModel &role : *user.roles)
            result.roles << role.name.value_or(QString());
        co_return result;
    }
    case 401:
        logger.info(QStringLiteral("Login failed: unauthorized"));
        // LoginScreenController::refusalText() compares against this exact word to find the
        // translation, so both must change together.
        co_return FailedLoginResult{QStringLiteral("Unauthorized")};
    case 422:
        logger.info(QStringLiteral("Login failed: ") + answer->errorMessage.value_or(QString()));
        // errorMessage wins over message; if both are absent, the result has no message and the
        // screen shows its general server error.
        co_return FailedLoginResult{answer->errorMessage ? answer->errorMessage : answer->message};
    default:
        logger.error(statusFailureText(QStringLiteral("Login failed with status code "), response));
        // Only the first validation error counts, and the list must be known to hold one before
        // first() is called.
        if (answer->validationErrors && !answer->validationErrors->isEmpty()
            && answer->validationErrors->first().code == QStringLiteral("WrongDeviceID"))
            co_return FailedLoginResult{QStringLiteral("WrongDeviceID")};
        co_return FailedLoginResult{};
    }
}

QCoro::Task<OAuthRequestResult> IdentityClient::requestOAuthUrl(OAuthProvider provider) const
{
    const LoggerWithTag logger = m_logger;
    logger.info(QStringLiteral("Requesting OAuth URL"));
    QElapsedTimer stopwatch;
    stopwatch.start();
    // The redirect address goes into the query as it is: the service expects it unencoded.
    const QString address = ServiceConfiguration::ApiUrl() + QStringLiteral("/api/identity/oauth/") + getProviderUrlPath(provider)
        + QStringLiteral("/request?redirect-to=") + getRedirectUrlForProvider(provider);
    const HttpResponse response = co_await HttpTransport::send("GET", QUrl(address, QUrl::TolerantMode), signInHeaders(std::nullopt));
    // Nothing is caught here, so a body that is not JSON throws even when the status already tells
    // of a failure.
    const auto answer = ApiResponse<QString>::fromBody(response.bodyBytes, [](const QJsonValue &value) {
        return JsonFields::text(value, QStringLiteral("OAuthRequestResponse.data"));
    });
    const auto elapsed = elapsedOf(stopwatch);
    logger.info(QStringLiteral("OAuth request time: ") + formatElapsed(elapsed));
    AppCenterEvents::trackOAuthRequest(elapsed);

    if (response.statusCode == 200) {
        logger.info(QStringLiteral("OAuth request succeeded"));
        logger.info(answer.data.value_or(QString()));
        co_return SuccessfulOAuthRequestResult{answer.data.value_or(QString())};
    }
    const QString failure = statusFailureText(QStringLiteral("OAuth request failed with status code "), response);
    logger.error(failure);
    co_return FailedOAuthRequestResult{failure};
}

QCoro::Task<ApiResult<GetFeaturesOutputModel>> IdentityClient::getFeatures(const AppModel &appModel) const
{
    const LoggerWithTag logger = m_logger;
    // The token is read before the coroutine suspends, so `appModel`, a reference, is not needed
    // once the request is under way.
    const HttpResponse response = co_await ApiCalls::get(QStringLiteral("/api/identity/user/features"), appModel.token(),
                                                         QStringLiteral("getFeatures"));
    const auto answer = GetFeaturesResponse::fromBody(response.bodyBytes, GetFeaturesOutputModel::fromJson);
    if (response.statusCode == 200) {
        logger.info(QStringLiteral("getFeatures() succeeded"));
        co_return ApiResult<GetFeaturesOutputModel>::success(answer.data);
    }
    logger.error(QStringLiteral("getFeatures() failed with status code ") + QString::number(response.statusCode));
    co_return ApiResult<GetFeaturesOutputModel>::failure(answer);
}
