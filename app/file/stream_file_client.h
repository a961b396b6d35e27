#pragma once

#include "api_result.h"
#include "logger_with_tag.h"

#include <QCoroTask>

#include <functional>
#include <optional>

// The service's envelope of a failed stream: its "data" is a text.
using StreamFileResponse = ApiResponse<QString>;

// Client of the service's file-streaming endpoint: fetches a stored file and writes it into a folder.
class StreamFileClient
{
public:
    // The signed-in user's bearer token, read at every call.
    using TokenSource = std::function<std::optional<QString>()>;

    StreamFileClient(LoggerWithTag logger, TokenSource token) : m_logger(std::move(logger)), m_token(std::move(token)) {}

    // Answers the written file's path. The file is named after the address's last segment and
    // always lands directly inside `directory`: names that would leave it are refused unsent.
    [[nodiscard]] QCoro::Task<ApiResult<QString>> streamFile(QString directory, QString fileUrl);

    // The local file name for an address, or none when it cannot be a safe one.
    [[nodiscard]] static std::optional<QString> localFileName(const QString &fileUrl);

private:
    LoggerWithTag m_logger;
    TokenSource m_token;
};
