/*
 * Joins the modules' feature lists into one and tells whether a module has features; no modules at
 * all give an empty list and false.
 */
#include "home/module_description.h"

#include <algorithm>

namespace ModuleDescriptionList {

QList<FeatureDescription> getAllFeatures(const QList<ModuleDescription> &modules)
{
    QList<FeatureDescription> features;
    for (const ModuleDescription &module : modules)
        features << module.features;
    return features;
}

bool hasFeatures(const QList<ModuleDescription> &modules)
{
    return std::ranges::any_of(modules, &ModuleDescription::isModuleNotEmpty);
}

} // namespace ModuleDescriptionList
