/*
 * Converts a feature from and to JSON, leaving the optional totp part to TOTPOutputModel.
 */
#include "feature_output_model.h"

#include "json_fields.h"

FeatureOutputModel FeatureOutputModel::fromJson(const QJsonObject &json)
{
    FeatureOutputModel feature{JsonFields::optionalString(json, QStringLiteral("id")),
                               JsonFields::optionalString(json, QStringLiteral("title")), std::nullopt};
    if (const auto totp = JsonFields::optionalObject(json, QStringLiteral("totp")))
        feature.totp = TOTPOutputModel::fromJson(*totp);
    return feature;
}

QByteArray FeatureOutputModel::toJson(bool withKeys) const
{
    // The three keys are written in this order, with totp as a literal null when absent; withKeys
    // is only passed on to totp, so it changes nothing without one.
    return JsonFields::orderedObject({{QStringLiteral("id"), JsonFields::valueText(JsonFields::orNull(id))},
                                      {QStringLiteral("title"), JsonFields::valueText(JsonFields::orNull(title))},
                                      {QStringLiteral("totp"), totp ? totp->toJson(withKeys) : QByteArray("null")}});
}
