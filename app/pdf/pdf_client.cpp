/*
 * Downloads a document's bytes after checking that its address may receive the credentials.
 * getBinaryFile() asks refusalOf() before it builds the headers, so a refused address ends as a
 * failure with a localized text and no request.
 */
#include "pdf/pdf_client.h"

#include "app_localizations.h"
#include "app_model.h"
#include "configuration/service_configuration.h"
#include "http_transport.h"
#include "secret_masking.h"

#include <QHostAddress>

namespace {

bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

PdfClient::PdfClient(LoggerWithTag logger, const AppModel &appModel) : m_logger(std::move(logger)), m_appModel(appModel) {}

std::optional<QString> PdfClient::refusalOf(const QUrl &url)
{
    const QString refused = AppLocalizations::text(QStringLiteral("document_address_refused"));
    if (!url.isValid() || url.host().isEmpty())
        return refused;
    // Hosts are compared whole, without regard to case, so a subdomain of the service's host is
    // refused. In the local case the ports must match as well: QUrl gives -1 for an unnamed port,
    // so an address without one is refused when the service names 8080.
    const QUrl service(ServiceConfiguration::ApiUrl());
    const bool sameHost = url.host().compare(service.host(), Qt::CaseInsensitive) == 0;
    if (url.scheme() == QLatin1String("https") && sameHost)
        return std::nullopt;
    // The local environment is the fake service on loopback, which speaks plain http.
    if (ServiceConfiguration::isLOCAL() && url.scheme() == QLatin1String("http") && sameHost && isLoopback(url.host())
        && url.port() == service.port())
        return std::nullopt;
    return refused;
}

QCoro::Task<ApiResult<QByteArray>> PdfClient::getBinaryFile(QString url) const
{
    // The copy lives in the coroutine frame, so logging after the await does not reach back into
    // the client.
    const LoggerWithTag logger = m_logger;
    logger.info(QStringLiteral("GET: ") + url);
    const QUrl address(url, QUrl::StrictMode);
    if (const auto refusal = refusalOf(address)) {
        logger.error(QStringLiteral("getBinaryFile() refused an address off the service"));
        co_return ApiResult<QByteArray>::failure(*refusal);
    }
    // Token and language are read here, before the await, so the request carries the values of
    // this moment.
    const HttpTransport::Headers headers{{"Content-Type", "application/json"},
                                         {"x-functions-key", ServiceConfiguration::FuncKey().toUtf8()},
                                         {"Authorization", "Bearer " + m_appModel.token().toUtf8()},
                                         {"Accept-Language", AppLocalizations::currentLanguageCode().toUtf8()}};
    const HttpResponse response = co_await HttpTransport::send("GET", address, headers);
    logger.info(QStringLiteral("OUTPUT ") + QString::number(response.statusCode));
    if (response.statusCode == 200)
        co_return ApiResult<QByteArray>::success(response.bodyBytes);
    logger.info(QStringLiteral("OUTPUT ") + SecretMasking::mask(response.body));
    // The lambda hands the envelope's data through unchanged, as a failed answer has no document
    // model to build.
    co_return ApiResult<QByteArray>::failure(PdfResponse::fromBody(response.bodyBytes, [](const QJsonValue &value) { return value; }));
}
