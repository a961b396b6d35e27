#pragma once

#include "api_response.h"

// The subscription the service keeps for an installation.
struct CreateSubscriptionOutputModel
{
    std::optional<QString> id;

    [[nodiscard]] static CreateSubscriptionOutputModel fromJson(const QJsonValue &json);
};

using CreateSubscriptionResponse = ApiResponse<CreateSubscriptionOutputModel>;
