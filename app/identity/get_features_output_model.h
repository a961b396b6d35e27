#pragma once

#include "api_response.h"
#include "identity/feature_output_model.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The data of the features answer: the features granted to the signed-in user.
struct GetFeaturesOutputModel
{
    std::optional<QList<FeatureOutputModel>> features;

    [[nodiscard]] static GetFeaturesOutputModel fromJson(const QJsonValue &json);
    // JSON text; each feature keeps its members' order.
    [[nodiscard]] QByteArray toJson() const;
};

using GetFeaturesResponse = ApiResponse<GetFeaturesOutputModel>;
