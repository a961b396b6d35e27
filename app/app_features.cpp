/*
 * Tells the feature codes on a fixed list from all others, running one of two callbacks
 * accordingly, and supplies the starting features, an empty list here.
 */
#include "app_features.h"

namespace {
// No feature is granted without the service in this app.
const QStringList kDefaultFeatureCodes;
} // namespace

const QStringList &AppFeatures::platformFeatureCodes()
{
    static const QStringList codes = {
        QStringLiteral("Pelmora_Employee_Profile"), QStringLiteral("Vendora_Sales"),         QStringLiteral("Vendora_Returns"),
        QStringLiteral("Vendora_Return_Invoice"),   QStringLiteral("Vendora_Payment_Entry"),
    };
    return codes;
}

// Both callbacks must be set: calling an empty std::function throws std::bad_function_call.
bool AppFeatures::checkPlatformFeature(const QString &code, const std::function<void()> &onPlatformFeature,
                                       const std::function<void()> &onOtherFeature)
{
    // The match is exact, including upper and lower case.
    if (platformFeatureCodes().contains(code)) {
        onPlatformFeature();
        return true;
    }
    onOtherFeature();
    return false;
}

QList<FeatureOutputModel> AppFeatures::getDefaultFeatures()
{
    QList<FeatureOutputModel> features;
    for (const QString &code : kDefaultFeatureCodes)
        features << FeatureOutputModel{code, QString(code).replace(u'_', u' '), std::nullopt};
    return features;
}
