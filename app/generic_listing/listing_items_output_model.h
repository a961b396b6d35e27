#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One display property of a listing row, such as "full_name" or "grand_total".
struct ListingItemPropertyOutputModel
{
    std::optional<QString> id;
    std::optional<QString> value;
    std::optional<QString> title;
    std::optional<QString> displayValue;

    [[nodiscard]] static ListingItemPropertyOutputModel fromJson(const QJsonValue &json);
};

// A document of a listing row, fetched from its absolute address.
struct ListingItemLinkOutputModel
{
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> url;

    [[nodiscard]] static ListingItemLinkOutputModel fromJson(const QJsonValue &json);
};

// One row of a listing.
struct ListingItemOutputModel
{
    std::optional<QString> id;
    std::optional<QList<ListingItemPropertyOutputModel>> data;
    std::optional<QList<ListingItemLinkOutputModel>> links;

    // The display value of the property with that key, or none.
    [[nodiscard]] std::optional<QString> displayValueOf(const QString &propertyId) const;

    [[nodiscard]] static ListingItemOutputModel fromJson(const QJsonValue &json);
};

// One page of a listing.
struct ListingItemsOutputModel
{
    std::optional<QList<ListingItemOutputModel>> items;

    [[nodiscard]] static ListingItemsOutputModel fromJson(const QJsonValue &json);
};
