/*
 * Reads a page of listing rows from JSON into plain structs, working inwards from the page to its
 * rows, then to their properties and links. Ids, texts and lists are optional at all these levels,
 * so a reader has to handle their absence.
 */
#include "generic_listing/listing_items_output_model.h"

#include "json_fields.h"

ListingItemPropertyOutputModel ListingItemPropertyOutputModel::fromJson(const QJsonValue &json)
{
    const QJsonObject object = JsonFields::object(json, QStringLiteral("ListingItemPropertyOutputModel"));
    // The values fill the struct by position, in the order its fields are declared: id, value,
    // title, displayValue. They share one type, so a swapped pair would still compile and mix up
    // the texts.
    return {JsonFields::optionalString(object, QStringLiteral("id")), JsonFields::optionalString(object, QStringLiteral("value")),
            JsonFields::optionalString(object, QStringLiteral("title")),
            JsonFields::optionalString(object, QStringLiteral("displayValue"))};
}

ListingItemLinkOutputModel ListingItemLinkOutputModel::fromJson(const QJsonValue &json)
{
    const QJsonObject object = JsonFields::object(json, QStringLiteral("ListingItemLinkOutputModel"));
    // Filled by position as well: id, title, url must keep the order of the struct's fields.
    return {JsonFields::optionalString(object, QStringLiteral("id")), JsonFields::optionalString(object, QStringLiteral("title")),
            JsonFields::optionalString(object, QStringLiteral("url"))};
}

std::optional<QString> ListingItemOutputModel::displayValueOf(const QString &propertyId) const
{
    for (const ListingItemPropertyOutputModel &property : data.value_or(QList<ListingItemPropertyOutputModel>{})) {
        // A property without an id matches no key, not even an empty one. The first match ends the
        // search, so none is returned both for an unknown key and for a found property that has no
        // display value.
        if (property.id == propertyId)
            return property.displayValue;
    }
    return std::nullopt;
}

ListingItemOutputModel ListingItemOutputModel::fromJson(const QJsonValue &json)
{
    const QJsonObject object = JsonFields::object(json, QStringLiteral("ListingItemOutputModel"));
    ListingItemOutputModel item;
    item.id = JsonFields::optionalString(object, QStringLiteral("id"));
    item.data = JsonFields::optionalList(object, QStringLiteral("data"), ListingItemPropertyOutputModel::fromJson);
    // Actions are read to check them, and not kept.
    (void)JsonFields::optionalList(object, QStringLiteral("actions"), [](const QJsonValue &value) {
        // The pair only gives the list reader something to collect; the whole list is discarded.
        // Removing this read would let rows with malformed actions through unnoticed.
        const QJsonObject action = JsonFields::object(value, QStringLiteral("action"));
        return std::pair(JsonFields::optionalString(action, QStringLiteral("id")), JsonFields::optionalString(action, QStringLiteral("title")));
    });
    item.links = JsonFields::optionalList(object, QStringLiteral("links"), ListingItemLinkOutputModel::fromJson);
    return item;
}

ListingItemsOutputModel ListingItemsOutputModel::fromJson(const QJsonValue &json)
{
    const QJsonObject object = JsonFields::object(json, QStringLiteral("ListingItemsOutputModel"));
    return {JsonFields::optionalList(object, QStringLiteral("items"), ListingItemOutputModel::fromJson)};
}
