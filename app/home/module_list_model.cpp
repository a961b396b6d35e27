/*
 * Presents the modules to views as rows and gives each one a child FeatureListModel that shares
 * the launcher. m_modules and m_featureModels run in parallel, the same index meaning the same
 * module, so setModules() refills both inside one model reset.
 */
#include "home/module_list_model.h"

ModuleListModel::ModuleListModel(FeatureListModel::Launcher launcher, QObject *parent)
    : QAbstractListModel(parent), m_launcher(std::move(launcher))
{
}

int ModuleListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_modules.size());
}

QVariant ModuleListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid and out-of-range indexes, which at() below must not receive.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ModuleDescription &module = m_modules.at(index.row());
    switch (role) {
    case IdRole:
        return module.id.value_or(QString());
    case TitleRole:
        return module.title.value_or(QString());
    case RouteRole:
        return module.route.value_or(QString());
    case IconRole:
        return QStringLiteral("qrc:/Vendora/") + module.icon;
    case FeaturesRole:
        return QVariant::fromValue(m_featureModels.at(index.row()));
    default:
        return {};
    }
}

QHash<int, QByteArray> ModuleListModel::roleNames() const
{
    return {{IdRole, "moduleId"}, {TitleRole, "title"}, {RouteRole, "route"}, {IconRole, "iconUrl"}, {FeaturesRole, "features"}};
}

void ModuleListModel::setModules(QList<ModuleDescription> modules)
{
    beginResetModel();
    // Views of the old rows may still hold their lists until the reset reaches them.
    for (FeatureListModel *features : std::as_const(m_featureModels))
        features->deleteLater();
    m_featureModels.clear();
    m_modules = std::move(modules);
    for (const ModuleDescription &module : m_modules) {
        auto *features = new FeatureListModel(m_launcher, this);
        features->setFeatures(module.features);
        m_featureModels << features;
    }
    endResetModel();
    emit modulesChanged();
}

FeatureListModel *ModuleListModel::featuresOf(const QString &moduleId) const
{
    for (qsizetype row = 0; row < m_modules.size(); ++row) {
        // The id is optional, and an empty optional equals no string, so a module without an id is
        // not found even by an empty moduleId. With duplicate ids the first row wins.
        if (m_modules.at(row).id == moduleId)
            return m_featureModels.at(row);
    }
    return nullptr;
}
