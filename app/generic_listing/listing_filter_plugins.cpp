/*
 * Translates between a listing's described filters and the texts sent for them. filterPluginFor
 * picks a stateless plug-in by type text; its createController turns an optional initial value
 * into a controller, a variant whose alternative marks the kind, and getControllerValue later
 * reads that variant back. A controller therefore has to go to a plug-in of the kind that made it,
 * or held throws TypeException. A controller with nothing chosen yields no value at all, not an
 * empty list.
 */
#include "generic_listing/listing_filter_plugins.h"

#include "call_failures.h"

namespace {

bool isNone(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

[[noreturn]] void wrongKind(const ListingFilterOutputModel &filter, const char *expected)
{
    // Both texts go in with one arg call, so a "%2" inside the filter id stays as it is instead of
    // being taken for the second placeholder.
    throw TypeException(QStringLiteral("The initial value of filter \"%1\" must be %2").arg(filter.id, QLatin1String(expected)));
}

// The result refers into the controller itself, so it is good only while the caller's controller
// lives and keeps that alternative.
template<typename T>
const T &held(const ListingFilterController &controller)
{
    if (const T *value = std::get_if<T>(&controller))
        return *value;
    throw TypeException(QStringLiteral("A filter controller of another kind was handed to its plug-in"));
}

} // namespace

ListingFilterController ListingFilterDropDownPlugin::createController(const ListingFilterOutputModel &filter, const QVariant &initial) const
{
    QStringList ids;
    // An empty list still counts as a given value: it leaves nothing chosen, and the filter's own
    // initialSelections are not consulted.
    if (!isNone(initial)) {
        // The exact type is compared because toStringList would also turn a single text into a
        // one-entry list; here such a value throws.
        if (initial.metaType() != QMetaType::fromType<QStringList>())
            wrongKind(filter, "a list of lookup ids");
        ids = initial.toStringList();
    } else if (filter.initialSelections) {
        ids = *filter.initialSelections;
    }
    QList<LocalizedObject> chosen;
    const QList<LocalizedObject> lookups = filter.lookups.value_or(QList<LocalizedObject>{});
    // The result follows the order of the ids, not of the lookups: ids "b", "x", "a" against
    // lookups a, b, c give b, a. A repeated id is appended again.
    for (const QString &id : std::as_const(ids)) {
        // An id the filter does not offer is skipped: there is nothing to show for it.
        const auto lookup = std::find_if(lookups.begin(), lookups.end(), [&](const LocalizedObject &entry) { return entry.id == id; });
        if (lookup != lookups.end())
            chosen.append(*lookup);
    }
    return chosen;
}

std::optional<QStringList> ListingFilterDropDownPlugin::getControllerValue(const ListingFilterController &controller) const
{
    const auto &chosen = held<QList<LocalizedObject>>(controller);
    if (chosen.isEmpty())
        return std::nullopt;
    QStringList ids;
    for (const LocalizedObject &lookup : chosen)
        ids.append(lookup.id.value_or(QString()));
    return ids;
}

ListingFilterController ListingFilterDateTimePickerPlugin::createController(const ListingFilterOutputModel &filter, const QVariant &initial) const
{
    // The optional's type is written out because a bare std::nullopt would fit two alternatives of
    // the variant, the date-time and the flag.
    if (isNone(initial))
        return std::optional<QDateTime>();
    if (initial.metaType() != QMetaType::fromType<QDateTime>())
        wrongKind(filter, "a date-time");
    return std::optional<QDateTime>(initial.toDateTime());
}

std::optional<QStringList> ListingFilterDateTimePickerPlugin::getControllerValue(const ListingFilterController &controller) const
{
    const auto &value = held<std::optional<QDateTime>>(controller);
    if (!value)
        return std::nullopt;
    return QStringList{isoText(*value)};
}

QString ListingFilterDateTimePickerPlugin::isoText(const QDateTime &dateTime)
{
    // Milliseconds take three digits even when they are small: 7:08:09 and 10 ms on 5 March 2024
    // in UTC gives "2024-03-05T07:08:09.010Z", and the same local time ends in ".010".
    const QString text = dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return dateTime.timeSpec() == Qt::UTC ? text + QLatin1Char('Z') : text;
}

ListingFilterController ListingFilterEqualityPlugin::createController(const ListingFilterOutputModel &filter, const QVariant &initial) const
{
    if (isNone(initial))
        return QString();
    if (initial.metaType() != QMetaType::fromType<QString>())
        wrongKind(filter, "a text");
    return initial.toString();
}

std::optional<QStringList> ListingFilterEqualityPlugin::getControllerValue(const ListingFilterController &controller) const
{
    const auto &text = held<QString>(controller);
    if (text.isEmpty())
        return std::nullopt;
    return QStringList{text};
}

ListingFilterController ListingFilterFlagPlugin::createController(const ListingFilterOutputModel &filter, const QVariant &initial) const
{
    if (isNone(initial))
        return std::optional<bool>();
    // toBool would accept numbers and texts as well, so the type is checked before the conversion.
    if (initial.metaType() != QMetaType::fromType<bool>())
        wrongKind(filter, "a boolean");
    return std::optional<bool>(initial.toBool());
}

std::optional<QStringList> ListingFilterFlagPlugin::getControllerValue(const ListingFilterController &controller) const
{
    // Unset and false are different answers: an unset flag sends nothing, while false sends the
    // text "false".
    const auto &flag = held<std::optional<bool>>(controller);
    if (!flag)
        return std::nullopt;
    return QStringList{*flag ? QStringLiteral("true") : QStringLiteral("false")};
}

const QList<std::pair<QString, const ListingFilterPlugin *>> &filterPlugins()
{
    // The plug-ins are statics like the table, so the pointers it hands out stay valid after this
    // call and callers must not delete them.
    static const ListingFilterDropDownPlugin dropDown;
    static const ListingFilterDateTimePickerPlugin dateTime;
    static const ListingFilterEqualityPlugin equality;
    static const ListingFilterFlagPlugin flag;
    static const QList<std::pair<QString, const ListingFilterPlugin *>> table{{QStringLiteral("DropDown"), &dropDown},
                                                                               {QStringLiteral("DateTime"), &dateTime},
                                                                               {QStringLiteral("Equality"), &equality},
                                                                               {QStringLiteral("Flag"), &flag}};
    return table;
}

const ListingFilterPlugin *filterPluginFor(const QString &type)
{
    for (const auto &[name, plugin] : filterPlugins()) {
        // The match is exact and case-sensitive: "DateTime" is found, "datetime" ends in nullptr,
        // which the caller has to check.
        if (name == type)
            return plugin;
    }
    return nullptr;
}
