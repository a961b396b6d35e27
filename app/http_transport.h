#pragma once

#include "http_response.h"

#include <QCoroTask>
#include <QList>
#include <QUrl>

#include <chrono>
#include <optional>
#include <utility>

// Sends one request over the app's network access and turns transport failures into the call
// layer's failure classes: ConnectionException or TimeoutException.
class HttpTransport
{
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    [[nodiscard]] static QCoro::Task<HttpResponse> send(QByteArray method, QUrl url, Headers headers,
                                                        std::optional<QByteArray> body = std::nullopt);

    // A reply that moves no data for this long fails as a time-out; zero waits for ever.
    static void setTransferTimeout(std::chrono::milliseconds timeout);
    [[nodiscard]] static std::chrono::milliseconds transferTimeout();

    // Closes kept-alive connections, so a service that stops is not held open until they time out.
    static void closeIdleConnections();

    // Decodes in the charset the content type names; JSON's own UTF-8 when it names none.
    [[nodiscard]] static QString decodeBody(const QByteArray &body, const QByteArray &contentType);
};
