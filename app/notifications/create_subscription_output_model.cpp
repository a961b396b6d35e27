#include "create_subscription_output_model.h"

CreateSubscriptionOutputModel CreateSubscriptionOutputModel::fromJson(const QJsonValue &json)
{
    const QString record = QStringLiteral("CreateSubscriptionOutputModel");
    const QJsonObject object = JsonFields::object(json, record);
    // Checked for their type and not kept.
    (void)JsonFields::optionalText(object, QStringLiteral("platformId"), record);
    (void)JsonFields::optionalText(object, QStringLiteral("platform"), record);
    return {JsonFields::optionalText(object, QStringLiteral("id"), record)};
}
