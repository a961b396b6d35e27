/*
 * Sends the app's GET, POST and DELETE requests through HttpTransport. The public methods log the
 * request line, if they have a logger, and hand method, path, token and body to the file-local
 * exchange(). That coroutine builds the address and headers, waits for the answer, times it and
 * logs it. A caller that gets a response back knows only that its status was not 401 and still has
 * to check it. No state is kept between calls.
 */
#include "api_calls.h"

#include "app_center_events.h"
#include "app_localizations.h"
#include "configuration/service_configuration.h"
#include "http_transport.h"
#include "secret_masking.h"
#include "unauthorized_exception.h"

#include <QElapsedTimer>
#include <QJsonDocument>

namespace {

// Counted in QString characters, not in bytes of the body.
constexpr qsizetype kLoggedBodyLength = 1024;

// The two branches exclude each other: a request carries either the bearer token or the client's
// name and version. The test is on the optional, so an empty string still counts as a token.
HttpTransport::Headers headers(const std::optional<QString> &token)
{
    HttpTransport::Headers list{{"Content-Type", "application/json"},
                                {"x-functions-key", ServiceConfiguration::FuncKey().toUtf8()}};
    if (token) {
        list.append(std::pair<QByteArray, QByteArray>("Authorization", "Bearer " + token->toUtf8()));
    } else {
        list.append(std::pair<QByteArray, QByteArray>("x-client-name", "Orbisk"));
        list.append(std::pair<QByteArray, QByteArray>("x-client-version", ServiceConfiguration::clientVersion().toUtf8()));
    }
    // Read for each request, so a language change takes effect with the next call.
    list.append(std::pair<QByteArray, QByteArray>("Accept-Language", AppLocalizations::currentLanguageCode().toUtf8()));
    return list;
}

// Callers build and encode their query strings themselves: nothing is added here.
QString address(const QString &path)
{
    return ServiceConfiguration::ApiUrl() + path;
}

// The address may carry what the cashier typed (a searched name, a deleted e-mail) as query values.
QString requestLine(const QString &method, const QString &path)
{
    return method + QStringLiteral(": ") + SecretMasking::maskWithPersonalData(address(path));
}

// The whole body is masked before it is cut, so the masking does not meet a value broken off at
// the limit.
QString outputLine(const HttpResponse &response)
{
    // The body is filled in last: a "%1" inside it is then left as it is.
    return QStringLiteral("OUTPUT %1 : %2").arg(response.statusCode).arg(ApiCalls::truncate(SecretMasking::mask(response.body)));
}

std::chrono::microseconds elapsedSince(const QElapsedTimer &timer)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(timer.nsecsElapsed()));
}

// Times one exchange, reports it, logs the answer and turns 401 into UnauthorizedException.
QCoro::Task<HttpResponse> exchange(QByteArray method, QString path, std::optional<QString> token,
                                   std::optional<QByteArray> body, std::optional<QString> analyticsName,
                                   std::optional<LoggerWithTag> logger)
{
    // Started before the address and headers are built, so the reported time includes them but not
    // the logging.
    QElapsedTimer stopwatch;
    stopwatch.start();
    // An exception thrown here skips the timing event and the answer's log line.
    const HttpResponse response = co_await HttpTransport::send(method, QUrl(address(path), QUrl::TolerantMode), headers(token), body);
    const auto elapsed = elapsedSince(stopwatch);
    if (analyticsName)
        AppCenterEvents::trackEvent(*analyticsName, elapsed);
    if (logger)
        logger->info(outputLine(response));
    // Tested last, so a 401 is still timed and logged before the exception leaves.
    if (response.statusCode == 401)
        throw UnauthorizedException();
    co_return response;
}

} // namespace

QString ApiCalls::truncate(const QString &body)
{
    // With 1023 characters the text comes back unchanged; with exactly 1024 nothing is lost, but
    // the dots are added, giving 1027.
    if (body.size() >= kLoggedBodyLength)
        return body.left(kLoggedBodyLength) + QStringLiteral("...");
    return body;
}

// Parameters are taken by value, as in the other coroutines here: a reference could dangle while
// the call is suspended.
QCoro::Task<HttpResponse> ApiCalls::get(QString path, std::optional<QString> token, std::optional<QString> analyticsName,
                                        std::optional<LoggerWithTag> logger)
{
    if (logger)
        logger->info(requestLine(QStringLiteral("GET"), path));
    co_return co_await exchange("GET", path, token, std::nullopt, analyticsName, logger);
}

QCoro::Task<HttpResponse> ApiCalls::post(QString path, QString analyticsName, std::optional<QJsonObject> body,
                                         LoggerWithTag logger, std::optional<QString> token)
{
    // Encoded once, so the log line and the request are made from the same bytes.
    std::optional<QByteArray> json;
    if (body)
        json = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    // No body still goes out as an empty one: servers answer a POST without a length with 411.
    logger.info(requestLine(QStringLiteral("POST"), path));
    if (json)
        logger.info(QStringLiteral("JSON INPUT: ") + SecretMasking::maskWithPersonalData(QString::fromUtf8(*json)));
    co_return co_await exchange("POST", path, token, json.value_or(QByteArray()), analyticsName, logger);
}

QCoro::Task<HttpResponse> ApiCalls::post(QString path, QString analyticsName, QByteArray json, LoggerWithTag logger,
                                         std::optional<QString> token)
{
    logger.info(requestLine(QStringLiteral("POST"), path));
    logger.info(QStringLiteral("JSON INPUT: ") + SecretMasking::maskWithPersonalData(QString::fromUtf8(json)));
    co_return co_await exchange("POST", path, token, json, analyticsName, logger);
}

QCoro::Task<HttpResponse> ApiCalls::del(QString path, QString analyticsName, LoggerWithTag logger, std::optional<QString> token)
{
    logger.info(requestLine(QStringLiteral("DELETE"), path));
    co_return co_await exchange("DELETE", path, token, std::nullopt, analyticsName, logger);
}
