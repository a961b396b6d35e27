/*
 * Declares a list model whose rows are features and whose taps go to a callback set once at
 * construction.
 */
#pragma once

#include "home/module_description.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// An observable list of feature buttons; a tap on one goes to the owner's launcher.
class FeatureListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home controllers")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Starts above Qt::UserRole to keep clear of Qt's built-in roles; QML sees the names given in
    // roleNames, so a new role needs an entry there and a case in data.
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, IconRole };

    using Launcher = std::function<void(const FeatureDescription &)>;

    explicit FeatureListModel(Launcher launcher, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Unlike rowCount, this can be bound from QML, with countChanged as its notification.
    [[nodiscard]] int count() const { return static_cast<int>(m_features.size()); }
    // The reference shows the current list; setFeatures replaces its contents.
    [[nodiscard]] const QList<FeatureDescription> &features() const { return m_features; }
    void setFeatures(QList<FeatureDescription> features);

    // The tap on a feature button.
    Q_INVOKABLE void activate(int row) const;

signals:
    void countChanged();

private:
    // May be empty; activate then does nothing.
    Launcher m_launcher;
    QList<FeatureDescription> m_features;
};
