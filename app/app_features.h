#pragma once

#include "identity/feature_output_model.h"

#include <QList>
#include <QStringList>

#include <functional>

// The feature codes this app opens itself.
class AppFeatures
{
public:
    [[nodiscard]] static const QStringList &platformFeatureCodes();
    // Runs `onPlatformFeature` and answers true for a platform feature code, else runs `onOtherFeature`.
    static bool checkPlatformFeature(const QString &code, const std::function<void()> &onPlatformFeature,
                                     const std::function<void()> &onOtherFeature);
    // The features every user starts with, titled by their code with "_" shown as blanks.
    [[nodiscard]] static QList<FeatureOutputModel> getDefaultFeatures();
};
