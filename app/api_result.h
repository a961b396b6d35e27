#pragma once

#include "api_response.h"
#include "error_message.h"

// What a service operation yields to its caller.
template<typename T>
struct ApiResult
{
    std::optional<T> data;
    bool isSuccess = false;
    std::optional<ErrorMessage> error;

    [[nodiscard]] static ApiResult success(std::optional<T> data = std::nullopt) { return {std::move(data), true, std::nullopt}; }

    // A failure answered by the service: its text comes from the envelope.
    template<typename U>
    [[nodiscard]] static ApiResult failure(const ApiResponse<U> &envelope)
    {
        return {std::nullopt, false, ErrorMessage{envelope.errorText()}};
    }

    [[nodiscard]] static ApiResult failure(std::optional<QString> message)
    {
        return {std::nullopt, false, ErrorMessage{std::move(message)}};
    }

    // A failure the caller's error policy already dealt with: neither data nor error.
    [[nodiscard]] static ApiResult failed() { return {}; }
};
