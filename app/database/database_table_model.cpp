/*
 * Serves a table of texts to a view while letting columns be hidden without touching the stored
 * rows. View columns are positions in m_shown, whose entries index the full column list and each
 * row. With columns id, name, price and name hidden, m_shown is [0, 2], so view column 1 reads
 * source column 2. Changes go through a model reset, followed by columnsChanged.
 */
#include "database/database_table_model.h"

int DatabaseTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DatabaseTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant DatabaseTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size() || index.column() >= m_shown.size())
        return {};
    // value() gives an empty text where a row is shorter than the column list, instead of
    // asserting as at() would.
    return m_rows.at(index.row()).value(m_shown.at(index.column()));
}

QVariant DatabaseTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < m_shown.size() ? m_columns.value(m_shown.at(section)) : QVariant();
}

QHash<int, QByteArray> DatabaseTableModel::roleNames() const
{
    return {{Qt::DisplayRole, "display"}};
}

QStringList DatabaseTableModel::visibleColumns() const
{
    QStringList shown;
    for (const int column : m_shown)
        shown << m_columns.at(column);
    return shown;
}

void DatabaseTableModel::setRows(QStringList columns, QList<QStringList> rows)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    // New rows bring all columns back into view; earlier hiding is not kept.
    m_shown.clear();
    for (int column = 0; column < m_columns.size(); ++column)
        m_shown << column;
    endResetModel();
    emit columnsChanged();
}

void DatabaseTableModel::setColumnVisible(const QString &column, bool visible)
{
    const int index = static_cast<int>(m_columns.indexOf(column));
    // An unknown column, or one already in the wanted state, causes no reset, so the view keeps
    // its place.
    if (index < 0 || m_shown.contains(index) == visible)
        return;
    beginResetModel();
    if (visible) {
        m_shown << index;
        // Restores table order: showing column 1 again turns [0, 2, 1] into [0, 1, 2].
        std::sort(m_shown.begin(), m_shown.end());
    } else {
        m_shown.removeOne(index);
    }
    endResetModel();
    emit columnsChanged();
}
