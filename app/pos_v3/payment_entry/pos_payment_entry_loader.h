#pragma once

#include "generic_listing/default_listing_client.h"
#include "generic_listing/default_listing_meta_data_client.h"
#include "generic_listing/listing_controller_factory.h"
#include "pos_v3/models/pos_client.h"
#include "pos_v3/payment_entry/pos_payment_entry_state.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class POSPaymentEntryController;

// The payment entry screen's loading: the profile of the cashier's open shift, the master data
// with the listing's description of unpaid invoices, and the chosen customer's unpaid invoices
// for the entry's mode.
class POSPaymentEntryLoader : public QObject
{
    Q_OBJECT

public:
    explicit POSPaymentEntryLoader(POSPaymentEntryController &screen);

    QCoro::Task<> getMasterData();
    QCoro::Task<> getUnpaidInvoices();

private:
    QCoro::Task<QString> getPOSProfileId();
    [[nodiscard]] POSPaymentEntryStatePtr validateMasterData(const POSPaymentEntryMasterData &masterData,
                                                             const std::optional<ListingMetaDataOutputModel> &metaData) const;
    [[nodiscard]] ListingParams listParams(const POSPaymentEntryMasterDataLoadedState &state);
    // One unpaid invoice from a row of the listing; none when a field is missing or does not parse.
    [[nodiscard]] static std::optional<POSUnpaidInvoicePtr> listingToInvoice(const ListingItemOutputModel &item);

    POSPaymentEntryController &m_screen;
    POSClient m_client;
    DefaultListingMetaDataClient m_metaDataClient;
    DefaultListingClient m_listingClient;
    ListingFilterControllers m_filterControllers;
    // Only the latest invoice load may change the state.
    int m_invoicesRequest = 0;
};
