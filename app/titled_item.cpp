/*
 * Reads and writes a TitledItem under the same two keys, so fromJson can read back what toJson
 * gives.
 */
#include "titled_item.h"

#include "json_fields.h"

TitledItem TitledItem::fromJson(const QJsonObject &json)
{
    return {JsonFields::requiredString(json, QStringLiteral("id")), JsonFields::requiredString(json, QStringLiteral("title"))};
}

QJsonObject TitledItem::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
}
