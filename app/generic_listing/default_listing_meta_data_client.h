#pragma once

#include "api_result.h"
#include "generic_listing/listing_meta_data_output_model.h"
#include "logger_with_tag.h"

#include <QCoroTask>

class AppModel;

// Where a listing's description comes from.
class ListingMetaDataBaseClient
{
public:
    virtual ~ListingMetaDataBaseClient() = default;
    [[nodiscard]] virtual QCoro::Task<ApiResult<ListingMetaDataOutputModel>> getMetaData() const = 0;
};

// Asks the service for the description of one listing with the signed-in user's current token.
class DefaultListingMetaDataClient : public ListingMetaDataBaseClient
{
public:
    DefaultListingMetaDataClient(LoggerWithTag logger, const AppModel &appModel, QString listingName);

    [[nodiscard]] QCoro::Task<ApiResult<ListingMetaDataOutputModel>> getMetaData() const override;
    [[nodiscard]] const QString &listingName() const { return m_listingName; }

private:
    LoggerWithTag m_logger;
    const AppModel &m_appModel;
    QString m_listingName;
};
