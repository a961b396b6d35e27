#pragma once

#include "generic_listing/listing_controller.h"
#include "screen_services.h"

#include <QCoroTask>
#include <QUrl>

#include <functional>

// Opens a server-described listing as a picker: a dialog in landscape, a bottom sheet otherwise.
class ListingItemSelector
{
public:
    struct Options
    {
        // Asked at every (re)initialisation of the listing.
        ListingController::InitialFilters initialFilters;
        // The row view; ListingPersonRow draws person cards.
        QUrl rowSource = QUrl(QStringLiteral("qrc:/Vendora/generic_listing/ListingPersonRow.qml"));
        QString hintText;
        QString title;
        // The owner's row handler: the row a row view recorded.
        std::function<void(const ListingItemOutputModel &)> onChosen;
        QString listingName = QStringLiteral("customers");
    };

    // Completes when the picker is closed.
    static QCoro::Task<> show(ScreenServices services, Options options);

    // The listing's controller over the service's clients for the signed-in user.
    [[nodiscard]] static std::unique_ptr<ListingController> controllerFor(const ScreenServices &services, const QString &listingName);
};
