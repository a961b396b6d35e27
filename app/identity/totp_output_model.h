#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A feature's one-time-code settings. `key` is a secret: never logged, never shown.
struct TOTPOutputModel
{
    std::optional<QString> key;
    std::optional<int> interval;
    std::optional<bool> needsAuth;

    // Throws TypeException for a member of another type.
    [[nodiscard]] static TOTPOutputModel fromJson(const QJsonObject &json);
    // JSON text with the members "key", "interval", "needsAuth" in this order; `withKey` false
    // leaves the key out (for the log).
    [[nodiscard]] QByteArray toJson(bool withKey = true) const;

    bool operator==(const TOTPOutputModel &) const = default;
};
