#include "totp_output_model.h"

#include "json_fields.h"

TOTPOutputModel TOTPOutputModel::fromJson(const QJsonObject &json)
{
    return {JsonFields::optionalString(json, QStringLiteral("key")), JsonFields::optionalInt(json, QStringLiteral("interval")),
            JsonFields::optionalBool(json, QStringLiteral("needsAuth"))};
}

QJsonObject TOTPOutputModel::toJson() const
{
    return {{QStringLiteral("key"), JsonFields::orNull(key)},
            {QStringLiteral("interval"), JsonFields::orNull(interval)},
            {QStringLiteral("needsAuth"), JsonFields::orNull(needsAuth)}};
}
