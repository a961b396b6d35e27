#pragma once

#include "generic_listing/listing_items_output_model.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The rows of a listing for its view; the view asks for the next page through fetchMore.
class ListingItemsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ListingController")

public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        // Property id → display value, and property id → raw value.
        DisplayValuesRole,
        ValuesRole,
        // {id, title, url} per document of the row.
        LinksRole
    };

    struct Paging
    {
        std::function<bool()> canFetchMore;
        std::function<void()> fetchMore;
    };

    explicit ListingItemsModel(Paging paging, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    [[nodiscard]] const QList<ListingItemOutputModel> &items() const { return m_items; }
    void setItems(QList<ListingItemOutputModel> items);
    void append(const QList<ListingItemOutputModel> &items);

private:
    Paging m_paging;
    QList<ListingItemOutputModel> m_items;
};
