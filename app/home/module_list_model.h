#pragma once

#include "home/feature_list_model.h"
#include "home/module_description.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The home's observable module list; each module's features are a list model of their own.
class ModuleListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home controller")
    Q_PROPERTY(bool hasFeatures READ hasFeatures NOTIFY modulesChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, RouteRole, IconRole, FeaturesRole };

    explicit ModuleListModel(FeatureListModel::Launcher launcher, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<ModuleDescription> &modules() const { return m_modules; }
    [[nodiscard]] bool hasFeatures() const { return ModuleDescriptionList::hasFeatures(m_modules); }
    void setModules(QList<ModuleDescription> modules);
    // The features of the module with this id, for the point-of-sale home; none when it is absent.
    Q_INVOKABLE FeatureListModel *featuresOf(const QString &moduleId) const;

signals:
    void modulesChanged();

private:
    FeatureListModel::Launcher m_launcher;
    QList<ModuleDescription> m_modules;
    QList<FeatureListModel *> m_featureModels;
};
