#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One feature button of the home: what it shows and what it opens.
struct FeatureDescription
{
    QString id;
    QString title;
    QString icon;
    std::function<QCoro::Task<>()> action;
};

// One module of the home with its feature buttons in display order. The quick-access module has
// neither id, title nor route.
struct ModuleDescription
{
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> route;
    QString icon;
    QList<FeatureDescription> features;

    [[nodiscard]] bool isModuleNotEmpty() const { return !features.isEmpty(); }
};

namespace ModuleDescriptionList {

// The features of all modules, module by module, each module's in its order.
[[nodiscard]] QList<FeatureDescription> getAllFeatures(const QList<ModuleDescription> &modules);
[[nodiscard]] bool hasFeatures(const QList<ModuleDescription> &modules);

} // namespace ModuleDescriptionList
