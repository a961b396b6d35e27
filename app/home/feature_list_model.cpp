/*
 * Presents the home's features as a flat list for a view and passes a tap on a row to the
 * launcher. The list changes only as a whole, through setFeatures.
 */
#include "home/feature_list_model.h"

FeatureListModel::FeatureListModel(Launcher launcher, QObject *parent) : QAbstractListModel(parent), m_launcher(std::move(launcher)) {}

int FeatureListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant FeatureListModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index of another model or beyond the last row, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const FeatureDescription &feature = m_features.at(index.row());
    switch (role) {
    case IdRole:
        return feature.id;
    case TitleRole:
        return feature.title;
    case IconRole:
        // The feature's icon is a path relative to this resource prefix.
        return QStringLiteral("qrc:/Vendora/") + feature.icon;
    default:
        return {};
    }
}

QHash<int, QByteArray> FeatureListModel::roleNames() const
{
    return {{IdRole, "featureId"}, {TitleRole, "title"}, {IconRole, "iconUrl"}};
}

void FeatureListModel::setFeatures(QList<FeatureDescription> features)
{
    beginResetModel();
    m_features = std::move(features);
    endResetModel();
    // Sent after the reset, so readers of count see the new list; it is sent even if the number
    // stays the same.
    emit countChanged();
}

void FeatureListModel::activate(int row) const
{
    // The row comes from the view, so one outside the list is ignored, as is a tap when no
    // launcher was given.
    if (row >= 0 && row < count() && m_launcher)
        m_launcher(m_features.at(row));
}
