#pragma once

#include "localized_object.h"
#include "titled_item.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QStringList>

#include <optional>

// One filter a listing takes: its kind ("DropDown", "DateTime", "Equality", "Flag"), the parameter
// key its values go under, and what it offers.
struct ListingFilterOutputModel
{
    QString type;
    QString id;
    QString title;
    bool isEnabled = true;
    bool isSearchable = false;
    bool isMultiple = false;
    std::optional<QDateTime> minDateTime;
    std::optional<QDateTime> maxDateTime;
    std::optional<bool> dateOnly;
    std::optional<bool> timeOnly;
    std::optional<QList<LocalizedObject>> lookups;
    std::optional<QStringList> initialSelections;

    [[nodiscard]] static ListingFilterOutputModel fromJson(const QJsonValue &json);
};

// The sort parameter's key and its choices.
struct ListingSortOutputModel
{
    std::optional<QString> id;
    std::optional<QList<TitledItem>> lookups;

    [[nodiscard]] static ListingSortOutputModel fromJson(const QJsonValue &json);
};

// How a listing is asked: its filters in sending order, the sort, the search and the scanned-code parameters.
struct ListingMetaDataOutputModel
{
    std::optional<QList<ListingFilterOutputModel>> filters;
    std::optional<ListingSortOutputModel> sort;
    std::optional<TitledItem> search;
    std::optional<LocalizedObject> qr;

    [[nodiscard]] static ListingMetaDataOutputModel fromJson(const QJsonValue &json);
};
