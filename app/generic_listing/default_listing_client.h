#pragma once

#include "api_result.h"
#include "generic_listing/listing_items_output_model.h"
#include "logger_with_tag.h"

#include <QCoroTask>
#include <QStringList>

#include <utility>

class AppModel;

// The parameters of an items request, in sending order: key → texts, a key repeated once per text.
using ListingParams = QList<std::pair<QString, QStringList>>;

// Where a listing's rows come from, page by page.
class ListingBaseClient
{
public:
    virtual ~ListingBaseClient() = default;
    [[nodiscard]] virtual QCoro::Task<ApiResult<ListingItemsOutputModel>> getList(int count, ListingParams params,
                                                                                  int offset = 0) const = 0;
};

// Asks the service for a page of one listing's rows with the signed-in user's current token.
class DefaultListingClient : public ListingBaseClient
{
public:
    DefaultListingClient(LoggerWithTag logger, const AppModel &appModel, QString listingName);

    [[nodiscard]] QCoro::Task<ApiResult<ListingItemsOutputModel>> getList(int count, ListingParams params,
                                                                          int offset = 0) const override;

    // The request's path and query; the name, every key and every text percent-encoded.
    [[nodiscard]] static QString listPath(const QString &listingName, int count, const ListingParams &params, int offset);
    [[nodiscard]] static QString metaDataPath(const QString &listingName);

private:
    LoggerWithTag m_logger;
    const AppModel &m_appModel;
    QString m_listingName;
};
