#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// The minimum version the service asks clients to run.
struct MinimumRequiredVersion
{
    std::optional<QString> buildDisplayVersion;
    std::optional<double> buildNumber;
};

// The app settings: every documented member is read for its type; only the minimum version is kept.
struct AppSettingsV3OutputModel
{
    std::optional<MinimumRequiredVersion> minimumRequiredVersion;

    // Throws TypeException for a member of the wrong type or a missing required one.
    [[nodiscard]] static AppSettingsV3OutputModel fromJson(const QJsonValue &json);
};
