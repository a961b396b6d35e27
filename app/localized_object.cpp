/*
 * Converts the id and title from and to JSON; absent ones are written as null, and amount takes no
 * part.
 */
#include "localized_object.h"

#include "json_fields.h"

LocalizedObject LocalizedObject::fromJson(const QJsonObject &json)
{
    return {JsonFields::optionalString(json, QStringLiteral("id")), JsonFields::optionalString(json, QStringLiteral("title"))};
}

QJsonObject LocalizedObject::toJson() const
{
    return {{QStringLiteral("id"), JsonFields::orNull(id)}, {QStringLiteral("title"), JsonFields::orNull(title)}};
}
