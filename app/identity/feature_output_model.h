#pragma once

#include "identity/totp_output_model.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One feature granted to the signed-in user, with its one-time-code settings.
struct FeatureOutputModel
{
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<TOTPOutputModel> totp;

    // Throws TypeException for a member of another type.
    [[nodiscard]] static FeatureOutputModel fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;

    bool operator==(const FeatureOutputModel &) const = default;
};
