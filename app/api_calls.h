#pragma once

#include "http_response.h"
#include "logger_with_tag.h"

#include <QCoroTask>
#include <QJsonObject>

#include <optional>

// Every call to the vendor's service: address of the current environment, the common headers, the
// request and answer log lines, the timing event, and UnauthorizedException on 401. Transport
// failures come out as ConnectionException or TimeoutException; other statuses go back to the caller.
class ApiCalls
{
public:
    [[nodiscard]] static QCoro::Task<HttpResponse> get(QString path, std::optional<QString> token = std::nullopt,
                                                       std::optional<QString> analyticsName = std::nullopt,
                                                       std::optional<LoggerWithTag> logger = std::nullopt);
    [[nodiscard]] static QCoro::Task<HttpResponse> post(QString path, QString analyticsName, std::optional<QJsonObject> body,
                                                        LoggerWithTag logger, std::optional<QString> token = std::nullopt);
    // POST of a body already written as JSON, for a service that reads its members in a fixed order.
    [[nodiscard]] static QCoro::Task<HttpResponse> postEncoded(QString path, QString analyticsName, QByteArray json,
                                                               LoggerWithTag logger, std::optional<QString> token = std::nullopt);
    // DELETE; `delete` itself is a keyword.
    [[nodiscard]] static QCoro::Task<HttpResponse> del(QString path, QString analyticsName, LoggerWithTag logger,
                                                       std::optional<QString> token = std::nullopt);

    // A body of 1024 characters or more is cut to 1024 and marked with "...".
    [[nodiscard]] static QString truncate(const QString &body);
};
