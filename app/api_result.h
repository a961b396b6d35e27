#pragma once

#include "api_response.h"
#include "error_message.h"
#include "logger_with_tag.h"

// What a service operation yields to its caller.
template<typename T>
struct ApiResult
{
    std::optional<T> data;
    bool isSuccess = false;
    std::optional<ErrorMessage> error;
    // The answer's HTTP status; 0 when no answer was read.
    int statusCode = 0;

    [[nodiscard]] static ApiResult success(std::optional<T> data = std::nullopt) { return {std::move(data), true, std::nullopt, 0}; }

    // A failure answered by the service: its text comes from the envelope.
    template<typename U>
    [[nodiscard]] static ApiResult failure(const ApiResponse<U> &envelope)
    {
        return {std::nullopt, false, ErrorMessage{envelope.errorText()}, 0};
    }

    [[nodiscard]] static ApiResult failure(std::optional<QString> message)
    {
        return {std::nullopt, false, ErrorMessage{std::move(message)}, 0};
    }

    // The outcome of an answer, logged: status 200 is a success with the envelope's data, any
    // other status a failure with the envelope's error text.
    template<typename U>
    [[nodiscard]] static ApiResult ofAnswer(int statusCode, const ApiResponse<U> &envelope, const LoggerWithTag &logger,
                                            const QString &operation)
    {
        ApiResult result = statusCode == 200 ? success(envelope.data) : failure(envelope);
        result.statusCode = statusCode;
        if (statusCode == 200)
            logger.info(operation + QStringLiteral("() succeeded"));
        else
            logger.error(operation + QStringLiteral("() failed with status code ") + QString::number(statusCode));
        return result;
    }

    // A failure the caller's error policy already dealt with: neither data nor error.
    [[nodiscard]] static ApiResult failed() { return {}; }
};
