#pragma once

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The selection behind POSSelectorWidget: lookup values ({id, title}) and the one chosen.
class POSSelectorController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(QVariantMap selectedItem READ selectedItem WRITE setSelectedItem NOTIFY selectedItemChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedItemChanged)
    Q_PROPERTY(QVariantList initialItems READ initialItems NOTIFY selectedItemChanged)

public:
    explicit POSSelectorController(QObject *parent = nullptr);

    [[nodiscard]] QVariantList items() const { return m_items; }
    [[nodiscard]] QVariantMap selectedItem() const { return m_selectedItem; }
    [[nodiscard]] bool hasSelection() const { return !m_selectedItem.isEmpty(); }
    // What the item selector starts with: the selected item, or nothing.
    [[nodiscard]] QVariantList initialItems() const;
    void setItems(const QVariantList &items);
    void setSelectedItem(const QVariantMap &item);

    // Takes the item selector's answer: choosing the selected item again clears the selection,
    // another item replaces it, an empty answer changes nothing.
    Q_INVOKABLE void applyChoice(const QVariantList &chosen);

    // Opens the item selector over the items (a dialog in landscape, a sheet otherwise) and applies
    // its answer. Without an empty view of the caller's, "no_items" is shown when there are no items.
    Q_INVOKABLE void selectItem(bool isSearchable, bool landscape, const QUrl &emptyView = {},
                                const QVariantMap &emptyViewProperties = {});
    QCoro::Task<> selectItemNow(bool isSearchable, bool landscape, QUrl emptyView, QVariantMap emptyViewProperties);

signals:
    void itemsChanged();
    void selectedItemChanged();

private:
    QVariantList m_items;
    QVariantMap m_selectedItem;
};
