/*
 * Converts the feature list from JSON and back to JSON text. FeatureOutputModel reads and writes
 * each element, and a list that is absent stays distinct from an empty one: the first is written
 * as null, the second as [].
 */
#include "identity/get_features_output_model.h"

#include <QJsonArray>

GetFeaturesOutputModel GetFeaturesOutputModel::fromJson(const QJsonValue &json)
{
    const QString record = QStringLiteral("GetFeaturesOutputModel");
    const QJsonObject object = JsonFields::object(json, record);
    GetFeaturesOutputModel model;
    if (const auto array = JsonFields::optionalArray(object, QStringLiteral("features"))) {
        QList<FeatureOutputModel> features;
        for (const QJsonValue &feature : *array)
            features << FeatureOutputModel::fromJson(JsonFields::object(feature, QStringLiteral("FeatureOutputModel")));
        model.features = features;
    }
    return model;
}

QByteArray GetFeaturesOutputModel::toJson() const
{
    if (!features)
        return JsonFields::orderedObject({{QStringLiteral("features"), QByteArray("null")}});
    QByteArrayList written;
    // The default `withKeys` leaves the one-time-code keys in, so this text does not belong in a
    // log.
    for (const FeatureOutputModel &feature : *features)
        written << feature.toJson();
    return JsonFields::orderedObject({{QStringLiteral("features"), '[' + written.join(',') + ']'}});
}
