/*
 * Builds one card per code-generating feature when constructed and keeps the list fixed from then
 * on. Each card is a child of this controller and is destroyed with it, and onClose() passes the
 * stop on to each card.
 */
#include "totp/totp_list_controller.h"

#include "app_model.h"
#include "screen_services.h"
#include "totp/totp_secret.h"

#include <QDateTime>


TOTPListController::TOTPListController(QObject *parent)
    : TOTPListController(ScreenServices::current().model(), QDateTime::currentMSecsSinceEpoch, parent)
{
}

TOTPListController::TOTPListController(const AppModel &appModel, TOTPCardController::Clock now, QObject *parent) : QObject(parent)
{
    // Without the deployment's secret pieces no card could show a code.
    if (!TOTPSecret::current())
        return;
    // generatorFeatures() lets through just features with totp set, so it is dereferenced without
    // a check.
    for (const FeatureOutputModel &feature : generatorFeatures(appModel.features()))
        m_cards << new TOTPCardController(feature.title.value_or(QString()), feature.totp->interval, feature.totp->key, now, this);
}

QList<FeatureOutputModel> TOTPListController::generatorFeatures(const QList<FeatureOutputModel> &features)
{
    QList<FeatureOutputModel> generators;
    for (const FeatureOutputModel &feature : features) {
        const auto &totp = feature.totp;
        // A missing needsAuth counts as false, while a missing key or interval rules the feature
        // out.
        if (totp && !totp->needsAuth.value_or(false) && !totp->key.value_or(QString()).isEmpty() && totp->interval.value_or(0) > 0)
            generators << feature;
    }
    return generators;
}

void TOTPListController::onClose()
{
    for (QObject *card : std::as_const(m_cards))
        static_cast<TOTPCardController *>(card)->onClose();
}
