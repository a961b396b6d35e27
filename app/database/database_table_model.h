/*
 * Declares a flat, read-only table model whose contents are replaced as a whole and whose columns
 * can be hidden. Stored data and shown columns are kept apart, so hiding a column loses nothing.
 */
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The rows of one table as texts, with the columns the viewer chose to show.
class DatabaseTableModel : public QAbstractTableModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by DatabaseViewerController")
    Q_PROPERTY(QStringList columns READ columns NOTIFY columnsChanged)
    Q_PROPERTY(QStringList visibleColumns READ visibleColumns NOTIFY columnsChanged)

public:
    using QAbstractTableModel::QAbstractTableModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QStringList &columns() const { return m_columns; }
    [[nodiscard]] QStringList visibleColumns() const;
    void setRows(QStringList columns, QList<QStringList> rows);
    // The column chooser: shows or hides a column.
    Q_INVOKABLE void setColumnVisible(const QString &column, bool visible);

signals:
    // Announces both column lists, and is emitted after the model reset has ended.
    void columnsChanged();

private:
    QStringList m_columns;
    // Each row holds its texts in the order of m_columns, hidden columns included.
    QList<QStringList> m_rows;
    // Indices into m_columns, ascending and without duplicates; a view column is a position in
    // this list.
    QList<int> m_shown;
};
