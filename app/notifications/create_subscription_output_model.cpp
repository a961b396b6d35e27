/*
 * Reads the subscription's JSON through the JsonFields readers, naming the record to the object
 * reader. A model without an id is possible, so callers check it before use.
 */
#include "create_subscription_output_model.h"

CreateSubscriptionOutputModel CreateSubscriptionOutputModel::fromJson(const QJsonValue &json)
{
    const QString record = QStringLiteral("CreateSubscriptionOutputModel");
    const QJsonObject object = JsonFields::object(json, record);
    // Checked for their type and not kept.
    (void)JsonFields::optionalString(object, QStringLiteral("platformId"));
    (void)JsonFields::optionalString(object, QStringLiteral("platform"));
    return {JsonFields::optionalString(object, QStringLiteral("id"))};
}
