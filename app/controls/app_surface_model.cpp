/*
 * Keeps the open surfaces in an ordered list and offers them to a view as rows. open() appends a
 * surface and returns its id, which callers use afterwards because row numbers shift as others
 * close. The other closing methods go through close(), which reports each result by signal.
 */
#include "controls/app_surface_model.h"

AppSurfaceModel::AppSurfaceModel(QObject *parent) : QAbstractListModel(parent) {}

int AppSurfaceModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_surfaces.size());
}

QVariant AppSurfaceModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Surface &surface = m_surfaces.at(index.row());
    switch (role) {
    case SurfaceIdRole:
        return surface.id;
    case KindRole:
        return QVariant::fromValue(surface.kind);
    case OptionsRole:
        return surface.options;
    default:
        return {};
    }
}

QHash<int, QByteArray> AppSurfaceModel::roleNames() const
{
    return {{SurfaceIdRole, "surfaceId"}, {KindRole, "kind"}, {OptionsRole, "options"}};
}

int AppSurfaceModel::open(Kind kind, const QVariantMap &options)
{
    // Ids count up and are not handed out again, so a late close() for a surface already gone
    // cannot hit a newer one.
    const int id = m_nextId++;
    beginInsertRows({}, int(m_surfaces.size()), int(m_surfaces.size()));
    m_surfaces.append({id, kind, options});
    endInsertRows();
    return id;
}

void AppSurfaceModel::close(int surfaceId, const QVariant &result)
{
    const auto it = std::ranges::find(m_surfaces, surfaceId, &Surface::id);
    if (it == m_surfaces.end())
        return;
    const int row = int(it - m_surfaces.begin());
    beginRemoveRows({}, row, row);
    m_surfaces.removeAt(row);
    endRemoveRows();
    // Emitted after the row is removed, so a listener that checks isOpen() for this id gets false.
    emit closed(surfaceId, result);
}

void AppSurfaceModel::closeTopmost(const QVariant &result)
{
    if (!m_surfaces.isEmpty())
        close(m_surfaces.constLast().id, result);
}

void AppSurfaceModel::closeDialogs()
{
    // The ids are collected first because close() changes the list, which would break the loop
    // over it. If a listener closes one of them meanwhile, its later close() finds nothing and
    // returns.
    QList<int> ids;
    for (const Surface &surface : std::as_const(m_surfaces)) {
        if (surface.kind != Kind::BottomSheet)
            ids.append(surface.id);
    }
    for (int id : ids)
        close(id);
}

bool AppSurfaceModel::isOpen(int surfaceId) const
{
    return std::ranges::find(m_surfaces, surfaceId, &Surface::id) != m_surfaces.end();
}

bool AppSurfaceModel::hasOpen(Kind kind) const
{
    return std::ranges::any_of(m_surfaces, [kind](const Surface &surface) { return surface.kind == kind; });
}
