/*
 * Keeps the ordered subset of granted features that the user picked for quick access. Stored codes
 * are resolved against the granted modules into a feature list model, toggling changes that model
 * alone, and setFeatures() writes the outcome back to the app model. loadFeatures() has to run
 * first, since adding a feature needs the module list it remembers.
 */
#include "home/home_quick_access_controller.h"

#include "app_model.h"

#include <algorithm>

HomeQuickAccessController::HomeQuickAccessController(AppModel &appModel, FeatureListModel::Launcher launcher, QObject *parent)
    : QObject(parent), m_appModel(appModel), m_features(new FeatureListModel(std::move(launcher), this))
{
    connect(m_features, &FeatureListModel::modelReset, this, &HomeQuickAccessController::selectionChanged);
}

QStringList HomeQuickAccessController::selectedIds() const
{
    QStringList ids;
    for (const FeatureDescription &feature : m_features->features())
        ids << feature.id;
    return ids;
}

void HomeQuickAccessController::loadFeatures(ModuleListModel *modules)
{
    if (m_modules != modules) {
        m_modules = modules;
        emit modulesChanged();
    }
    const QList<FeatureDescription> granted = ModuleDescriptionList::getAllFeatures(modules->modules());
    QList<FeatureDescription> chosen;
    // Walking the stored codes keeps the user's order and drops what is no longer granted: with A,
    // B, C granted and C, X, A stored, the list becomes C, A.
    for (const QString &code : m_appModel.quickAccessFeatures()) {
        const auto found = std::ranges::find(granted, code, &FeatureDescription::id);
        if (found != granted.end())
            chosen << *found;
    }
    m_features->setFeatures(chosen);
}

void HomeQuickAccessController::toggle(const QString &featureId)
{
    QList<FeatureDescription> features = m_features->features();
    // A count of 0 means the feature was not selected, so it is looked up and appended; an id that
    // is not granted leaves the model untouched.
    if (features.removeIf([&](const FeatureDescription &feature) { return feature.id == featureId; }) == 0 && m_modules) {
        const QList<FeatureDescription> granted = ModuleDescriptionList::getAllFeatures(m_modules->modules());
        const auto found = std::ranges::find(granted, featureId, &FeatureDescription::id);
        if (found == granted.end())
            return;
        features << *found;
    }
    m_features->setFeatures(features);
}

void HomeQuickAccessController::setFeatures()
{
    QList<FeatureOutputModel> features;
    for (const FeatureDescription &feature : m_features->features())
        features << FeatureOutputModel{feature.id, feature.title, std::nullopt};
    m_appModel.updateQuickAccessFeatures(features);
}
