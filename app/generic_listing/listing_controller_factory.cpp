/*
 * Links filters to their plug-ins in both directions: initial values become controllers, and
 * controllers become request texts. Both passes walk the metadata's filters and find the plug-in
 * by type, so a filter of a type without one gets no controller and sends nothing.
 */
#include "generic_listing/listing_controller_factory.h"

ListingFilterControllers ListingControllerFactory::createFiltersControllers(const QVariantMap &initialFilters,
                                                                            const ListingMetaDataOutputModel &metaData)
{
    ListingFilterControllers controllers;
    for (const ListingFilterOutputModel &filter : metaData.filters.value_or(QList<ListingFilterOutputModel>{})) {
        if (const ListingFilterPlugin *plugin = filterPluginFor(filter.type))
            controllers.insert(filter.id, plugin->createController(filter, initialFilters.value(filter.id)));
    }
    return controllers;
}

ListingParams ListingControllerFactory::getFiltersControllersValues(const ListingFilterControllers &controllers,
                                                                    const ListingMetaDataOutputModel &metaData)
{
    ListingParams values;
    // Walks the metadata rather than the controllers, because a QMap iterates by sorted key and
    // would lose the filters' order.
    for (const ListingFilterOutputModel &filter : metaData.filters.value_or(QList<ListingFilterOutputModel>{})) {
        const ListingFilterPlugin *plugin = filterPluginFor(filter.type);
        const auto controller = controllers.constFind(filter.id);
        if (!plugin || controller == controllers.cend())
            continue;
        const auto texts = plugin->getControllerValue(*controller);
        if (!texts || texts->isEmpty())
            continue;
        // Filters with the same id share one controller; the later one's texts replace the
        // earlier's, keeping the key single and in its first position.
        const auto existing = std::find_if(values.begin(), values.end(), [&](const auto &entry) { return entry.first == filter.id; });
        if (existing != values.end())
            existing->second = *texts;
        else
            values.append({filter.id, *texts});
    }
    return values;
}
