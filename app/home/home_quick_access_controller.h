#pragma once

#include "home/feature_list_model.h"
#include "home/module_list_model.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppModel;

// The user's own short list of features at the top of the home, and its editor's selection.
class HomeQuickAccessController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home controller")
    Q_PROPERTY(FeatureListModel *features READ features CONSTANT)
    Q_PROPERTY(ModuleListModel *modules READ modules NOTIFY modulesChanged)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY selectionChanged)

public:
    HomeQuickAccessController(AppModel &appModel, FeatureListModel::Launcher launcher, QObject *parent = nullptr);

    [[nodiscard]] FeatureListModel *features() const { return m_features; }
    [[nodiscard]] ModuleListModel *modules() const { return m_modules; }
    [[nodiscard]] QStringList selectedIds() const;

    // Matches the stored codes, in their stored order, against the features of `modules`.
    void loadFeatures(ModuleListModel *modules);
    // Removes a selected feature, or appends an unselected one at the end.
    Q_INVOKABLE void toggle(const QString &featureId);
    // Stores the current list; every way out of the editor calls it.
    Q_INVOKABLE void setFeatures();

signals:
    void modulesChanged();
    void selectionChanged();

private:
    AppModel &m_appModel;
    FeatureListModel *m_features;
    ModuleListModel *m_modules = nullptr;
};
