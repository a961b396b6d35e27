#pragma once

#include "generic_listing/listing_meta_data_output_model.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>
#include <variant>

// What one filter holds while a listing runs: the chosen lookups ("DropDown"), a date-time
// ("DateTime"), a text ("Equality") or a flag ("Flag").
using ListingFilterController = std::variant<QList<LocalizedObject>, std::optional<QDateTime>, QString, std::optional<bool>>;

// Turns a described filter into its controller, and the controller into the texts sent for it.
class ListingFilterPlugin
{
public:
    virtual ~ListingFilterPlugin() = default;
    // `initial` is none (an invalid QVariant) or a value of the plug-in's kind; another kind throws TypeException.
    [[nodiscard]] virtual ListingFilterController createController(const ListingFilterOutputModel &filter,
                                                                   const QVariant &initial) const = 0;
    // None when the filter sends nothing.
    [[nodiscard]] virtual std::optional<QStringList> getControllerValue(const ListingFilterController &controller) const = 0;
};

class ListingFilterDropDownPlugin : public ListingFilterPlugin
{
public:
    [[nodiscard]] ListingFilterController createController(const ListingFilterOutputModel &filter, const QVariant &initial) const override;
    [[nodiscard]] std::optional<QStringList> getControllerValue(const ListingFilterController &controller) const override;
};

class ListingFilterDateTimePickerPlugin : public ListingFilterPlugin
{
public:
    [[nodiscard]] ListingFilterController createController(const ListingFilterOutputModel &filter, const QVariant &initial) const override;
    [[nodiscard]] std::optional<QStringList> getControllerValue(const ListingFilterController &controller) const override;

    // Extended ISO-8601 with milliseconds; "Z" for a UTC date-time, no offset for a local one.
    [[nodiscard]] static QString isoText(const QDateTime &dateTime);
};

class ListingFilterEqualityPlugin : public ListingFilterPlugin
{
public:
    [[nodiscard]] ListingFilterController createController(const ListingFilterOutputModel &filter, const QVariant &initial) const override;
    [[nodiscard]] std::optional<QStringList> getControllerValue(const ListingFilterController &controller) const override;
};

class ListingFilterFlagPlugin : public ListingFilterPlugin
{
public:
    [[nodiscard]] ListingFilterController createController(const ListingFilterOutputModel &filter, const QVariant &initial) const override;
    [[nodiscard]] std::optional<QStringList> getControllerValue(const ListingFilterController &controller) const override;
};

// The four plug-ins by filter type text, in table order.
[[nodiscard]] const QList<std::pair<QString, const ListingFilterPlugin *>> &filterPlugins();
// The plug-in of a filter type, or none for a type without one.
[[nodiscard]] const ListingFilterPlugin *filterPluginFor(const QString &type);
