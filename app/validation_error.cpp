/*
 * Turns one JSON object into a ValidationError, reading code and message separately so that either
 * may be absent.
 */
#include "validation_error.h"

#include "json_fields.h"

ValidationError ValidationError::fromJson(const QJsonValue &json)
{
    const QString record = QStringLiteral("ValidationError");
    const QJsonObject object = JsonFields::object(json, record);
    return {JsonFields::optionalString(object, QStringLiteral("code")),
            JsonFields::optionalString(object, QStringLiteral("message"))};
}
