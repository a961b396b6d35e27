/*
 * Converts the settings record from and to JSON, keeping absent values apart from zero and false.
 */
#include "totp_output_model.h"

#include "json_fields.h"

TOTPOutputModel TOTPOutputModel::fromJson(const QJsonObject &json)
{
    return {JsonFields::optionalString(json, QStringLiteral("key")), JsonFields::optionalInt(json, QStringLiteral("interval")),
            JsonFields::optionalBool(json, QStringLiteral("needsAuth"))};
}

QByteArray TOTPOutputModel::toJson(bool withKey) const
{
    // Absent values are written as null, not left out: interval 30 alone, without the key, gives
    // {"interval":30,"needsAuth":null}.
    JsonFields::OrderedMembers members;
    if (withKey)
        members.append({QStringLiteral("key"), JsonFields::valueText(JsonFields::orNull(key))});
    members.append({QStringLiteral("interval"), JsonFields::valueText(JsonFields::orNull(interval))});
    members.append({QStringLiteral("needsAuth"), JsonFields::valueText(JsonFields::orNull(needsAuth))});
    return JsonFields::orderedObject(members);
}
