#pragma once

#include "generic_listing/default_listing_client.h"
#include "generic_listing/listing_filter_plugins.h"

#include <QMap>
#include <QVariantMap>

// Filter controllers by filter id, built and read through the filter plug-ins.
using ListingFilterControllers = QMap<QString, ListingFilterController>;

// Builds a listing's filter controllers from initial values and reads the texts they send; the
// listing controller and the screens that ask a listing directly share it.
class ListingControllerFactory
{
public:
    // One controller per filter whose type has a plug-in, from the value under its id (none when
    // absent); a later filter of the same id replaces an earlier one. Throws TypeException for an
    // initial value of the wrong kind.
    [[nodiscard]] static ListingFilterControllers createFiltersControllers(const QVariantMap &initialFilters,
                                                                           const ListingMetaDataOutputModel &metaData);
    // Filter id → texts, in the filters' order, for every filter that sends something.
    [[nodiscard]] static ListingParams getFiltersControllersValues(const ListingFilterControllers &controllers,
                                                                   const ListingMetaDataOutputModel &metaData);
};
