/*
 * Reads from JSON how a listing can be asked: its filters, sort, search and scanned-code
 * parameters. A filter needs its type, id and title, while its other members are optional and
 * either get a default or stay unset. The type text is not checked against the known plug-ins
 * here; that lookup happens in filterPluginFor, which returns nullptr for an unknown one.
 */
#include "generic_listing/listing_meta_data_output_model.h"

#include "json_fields.h"

namespace {

// Keeps absent and malformed apart: a missing text gives none, but a text that does not parse,
// such as "2024-13-01" with its month 13, throws TypeException instead of silently dropping the
// limit.
std::optional<QDateTime> optionalDateTime(const QJsonObject &json, const QString &key)
{
    const auto text = JsonFields::optionalString(json, key);
    if (!text)
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        throw TypeException(QStringLiteral("JSON member \"%1\" is no ISO-8601 date-time: %2").arg(key, *text));
    return parsed;
}

// Adapts LocalizedObject::fromJson, which is given an object, to the list reader, which hands over
// plain JSON values. titledItem does the same for its type.
LocalizedObject localizedObject(const QJsonValue &value)
{
    return LocalizedObject::fromJson(JsonFields::object(value, QStringLiteral("LocalizedObject")));
}

TitledItem titledItem(const QJsonValue &value)
{
    return TitledItem::fromJson(JsonFields::object(value, QStringLiteral("TitledItem")));
}

} // namespace

ListingFilterOutputModel ListingFilterOutputModel::fromJson(const QJsonValue &json)
{
    const QJsonObject object = JsonFields::object(json, QStringLiteral("ListingFilterOutputModel"));
    ListingFilterOutputModel filter;
    filter.type = JsonFields::requiredString(object, QStringLiteral("type"));
    filter.id = JsonFields::requiredString(object, QStringLiteral("id"));
    filter.title = JsonFields::requiredString(object, QStringLiteral("title"));
    // These defaults repeat the struct's own initialisers, so a change to one has to be made in
    // both places.
    filter.isEnabled = JsonFields::optionalBool(object, QStringLiteral("isEnabled")).value_or(true);
    filter.isSearchable = JsonFields::optionalBool(object, QStringLiteral("isSearchable")).value_or(false);
    filter.isMultiple = JsonFields::optionalBool(object, QStringLiteral("isMultiple")).value_or(false);
    filter.minDateTime = optionalDateTime(object, QStringLiteral("minDateTime"));
    filter.maxDateTime = optionalDateTime(object, QStringLiteral("maxDateTime"));
    // dateOnly and timeOnly stay optional, so an absent flag can still be told from an explicit
    // false.
    filter.dateOnly = JsonFields::optionalBool(object, QStringLiteral("dateOnly"));
    filter.timeOnly = JsonFields::optionalBool(object, QStringLiteral("timeOnly"));
    filter.lookups = JsonFields::optionalList(object, QStringLiteral("lookups"), localizedObject);
    // The ids are not matched against the lookups here.
    // ListingFilterDropDownPlugin::createController does that, and uses them only when no initial
    // value is given.
    filter.initialSelections = JsonFields::optionalList(object, QStringLiteral("initialSelections"), [](const QJsonValue &value) {
        return JsonFields::text(value, QStringLiteral("initialSelections entry"));
    });
    // Checked for its type, not kept.
    (void)JsonFields::optionalBool(object, QStringLiteral("initialFlagValue"));
    return filter;
}

ListingSortOutputModel ListingSortOutputModel::fromJson(const QJsonValue &json)
{
    const QJsonObject object = JsonFields::object(json, QStringLiteral("ListingSortOutputModel"));
    return {JsonFields::optionalString(object, QStringLiteral("id")),
            JsonFields::optionalList(object, QStringLiteral("lookups"), titledItem)};
}

ListingMetaDataOutputModel ListingMetaDataOutputModel::fromJson(const QJsonValue &json)
{
    const QJsonObject object = JsonFields::object(json, QStringLiteral("ListingMetaDataOutputModel"));
    ListingMetaDataOutputModel metaData;
    metaData.filters = JsonFields::optionalList(object, QStringLiteral("filters"), ListingFilterOutputModel::fromJson);
    // An absent sort leaves metaData.sort unset, which differs from a sort object that is present
    // but has neither id nor lookups.
    if (const auto sort = JsonFields::optionalObject(object, QStringLiteral("sort")))
        metaData.sort = ListingSortOutputModel::fromJson(*sort);
    if (const auto search = JsonFields::optionalObject(object, QStringLiteral("search")))
        metaData.search = TitledItem::fromJson(*search);
    if (const auto qr = JsonFields::optionalObject(object, QStringLiteral("qr")))
        metaData.qr = LocalizedObject::fromJson(*qr);
    return metaData;
}
