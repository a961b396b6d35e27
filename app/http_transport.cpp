#include "http_transport.h"

#include "call_failures.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>

#include <memory>

namespace {

// Stalled answers must not keep a screen waiting for ever; master-data pages keep data flowing.
std::chrono::milliseconds gTransferTimeout{60'000};

QNetworkAccessManager &manager()
{
    static QPointer<QNetworkAccessManager> instance;
    if (!instance)
        instance = new QNetworkAccessManager(QCoreApplication::instance());
    return *instance;
}

bool isTransportError(QNetworkReply::NetworkError error, const QVariant &status)
{
    // Qt reports an HTTP 400 answer as an invalid protocol operation: it is an answer all the same.
    if (error == QNetworkReply::ProtocolInvalidOperationError && status.isValid())
        return false;
    // Codes below 200 are connection and proxy failures, 300 to 399 broken protocol exchanges;
    // the others mirror an HTTP status the service did send.
    const int code = static_cast<int>(error);
    return (code > 0 && code < 200) || (code >= 300 && code < 400);
}

struct DeleteLater
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

} // namespace

void HttpTransport::setTransferTimeout(std::chrono::milliseconds timeout)
{
    gTransferTimeout = timeout;
}

std::chrono::milliseconds HttpTransport::transferTimeout()
{
    return gTransferTimeout;
}

void HttpTransport::closeIdleConnections()
{
    manager().clearConnectionCache();
}

QString HttpTransport::decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    for (const QByteArray &parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (!trimmed.toLower().startsWith("charset="))
            continue;
        QByteArray charset = trimmed.mid(8).trimmed();
        if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
            charset = charset.mid(1, charset.size() - 2);
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

QCoro::Task<HttpResponse> HttpTransport::send(QByteArray method, QUrl url, Headers headers, std::optional<QByteArray> body)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // An answer from elsewhere than the configured service is handed back, not followed with our headers.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (gTransferTimeout.count() > 0)
        request.setTransferTimeout(static_cast<int>(gTransferTimeout.count()));

    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        body ? manager().sendCustomRequest(request, method, *body) : manager().sendCustomRequest(request, method));
    co_await reply.get();

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransportError(error, status)) {
        // A transfer time-out ends the reply as cancelled.
        if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            throw TimeoutException(QStringLiteral("No answer from %1 in time").arg(url.toString()));
        throw ConnectionException(error, reply->errorString());
    }
    if (!status.isValid())
        throw ConnectionException(error, QStringLiteral("No HTTP answer from %1").arg(url.toString()));

    HttpResponse response;
    response.statusCode = status.toInt();
    response.bodyBytes = reply->readAll();
    // Qt may report an error status before it notices that the connection closed mid-answer.
    const QVariant announcedLength = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announcedLength.isValid() && response.bodyBytes.size() < announcedLength.toLongLong())
        throw ConnectionException(QNetworkReply::RemoteHostClosedError,
                                  QStringLiteral("The answer from %1 was cut short").arg(url.toString()));
    response.body = decodeBody(response.bodyBytes, reply->rawHeader("Content-Type"));
    co_return response;
}
