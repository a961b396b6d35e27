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
    // JSON text with the members "id", "title", "totp" in this order; `withKeys` false leaves the
    // one-time-code key out (for the log).
    [[nodiscard]] QByteArray toJson(bool withKeys = true) const;

    bool operator==(const FeatureOutputModel &) const = default;
};
