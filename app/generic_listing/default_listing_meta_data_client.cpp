/*
 * Fetches a listing's description through the path that DefaultListingClient builds, and hands the
 * response to listingAnswer(), as the rows' client does.
 */
#include "generic_listing/default_listing_meta_data_client.h"

#include "api_calls.h"
#include "app_model.h"
#include "generic_listing/default_listing_client.h"
#include "generic_listing/listing_answer.h"

DefaultListingMetaDataClient::DefaultListingMetaDataClient(LoggerWithTag logger, const AppModel &appModel, QString listingName)
    : m_logger(std::move(logger)), m_appModel(appModel), m_listingName(std::move(listingName))
{
}

QCoro::Task<ApiResult<ListingMetaDataOutputModel>> DefaultListingMetaDataClient::getMetaData() const
{
    // The local copy lets the code after the await run without touching this object's members.
    const LoggerWithTag logger = m_logger;
    const QString operation = QStringLiteral("getMetaData");
    const HttpResponse response =
        co_await ApiCalls::get(DefaultListingClient::metaDataPath(m_listingName), m_appModel.token(), operation, logger);
    co_return listingAnswer<ListingMetaDataOutputModel>(response, ListingMetaDataOutputModel::fromJson, logger, operation);
}
