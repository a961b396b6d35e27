/*
 * Exposes listing rows to a view as a flat list and forwards its paging requests to two callbacks
 * given at construction. The view asks canFetchMore, then fetchMore; the owner answers by calling
 * append with the new rows, or setItems to start over.
 */
#include "generic_listing/listing_items_model.h"

ListingItemsModel::ListingItemsModel(Paging paging, QObject *parent) : QAbstractListModel(parent), m_paging(std::move(paging)) {}

int ListingItemsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children in a flat list.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant ListingItemsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const ListingItemOutputModel &item = m_items.at(index.row());
    switch (role) {
    case ItemIdRole:
        return item.id.value_or(QString());
    case DisplayValuesRole:
    case ValuesRole: {
        QVariantMap values;
        for (const ListingItemPropertyOutputModel &property : item.data.value_or(QList<ListingItemPropertyOutputModel>{})) {
            // A property without an id has no key and is left out; one without a value gives an
            // empty text. If an id occurs twice, the later property replaces the earlier one.
            if (property.id)
                values.insert(*property.id, (role == DisplayValuesRole ? property.displayValue : property.value).value_or(QString()));
        }
        return values;
    }
    case LinksRole: {
        QVariantList links;
        for (const ListingItemLinkOutputModel &link : item.links.value_or(QList<ListingItemLinkOutputModel>{}))
            links.append(QVariantMap{{QStringLiteral("id"), link.id.value_or(QString())},
                                     {QStringLiteral("title"), link.title.value_or(QString())},
                                     {QStringLiteral("url"), link.url.value_or(QString())}});
        return links;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ListingItemsModel::roleNames() const
{
    return {{ItemIdRole, "itemId"}, {DisplayValuesRole, "displayValues"}, {ValuesRole, "values"}, {LinksRole, "links"}};
}

bool ListingItemsModel::canFetchMore(const QModelIndex &parent) const
{
    // An empty callback means there is no more to fetch; calling it untested would throw
    // std::bad_function_call.
    return !parent.isValid() && m_paging.canFetchMore && m_paging.canFetchMore();
}

void ListingItemsModel::fetchMore(const QModelIndex &parent)
{
    // Asked again here, so a call made without checking first does not request a page beyond the
    // end.
    if (canFetchMore(parent))
        m_paging.fetchMore();
}

void ListingItemsModel::setItems(QList<ListingItemOutputModel> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void ListingItemsModel::append(const QList<ListingItemOutputModel> &items)
{
    // An empty page would give a last row before the first one, which beginInsertRows does not
    // allow.
    if (items.isEmpty())
        return;
    // The range is inclusive and computed before the list grows: 20 rows held and 5 new ones
    // announce rows 20 to 24.
    beginInsertRows({}, static_cast<int>(m_items.size()), static_cast<int>(m_items.size() + items.size() - 1));
    m_items.append(items);
    endInsertRows();
}
