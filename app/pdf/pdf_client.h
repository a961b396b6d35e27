#pragma once

#include "api_result.h"
#include "logger_with_tag.h"

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>

#include <optional>

class AppModel;

// The envelope of a failed document answer.
using PdfResponse = ApiResponse<QJsonValue>;

// Fetches a document of the service from the absolute address the service handed out. The
// user's token and the functions key go only to the service itself: an https address on the
// current environment's host, or the loopback fake service in the local environment. Any other
// address is refused unsent.
class PdfClient
{
public:
    PdfClient(LoggerWithTag logger, const AppModel &appModel);

    [[nodiscard]] QCoro::Task<ApiResult<QByteArray>> getBinaryFile(QString url) const;

    // Why an address may not carry the credentials, or none when it may.
    [[nodiscard]] static std::optional<QString> refusalOf(const QUrl &url);

private:
    LoggerWithTag m_logger;
    const AppModel &m_appModel;
};
