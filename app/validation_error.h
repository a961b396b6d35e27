#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// One entry of the service's "validationErrors" list.
struct ValidationError
{
    std::optional<QString> code;
    std::optional<QString> message;

    [[nodiscard]] static ValidationError fromJson(const QJsonValue &json);
};
