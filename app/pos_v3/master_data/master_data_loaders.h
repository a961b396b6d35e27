#pragma once

#include "configuration/unauthorized_handler.h"
#include "pos_v3/master_data/pos_cache_client.h"
#include "pos_v3/models/pos_client.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// The paged downloads of a profile's items, item prices and customers. Each starts from the page
// id stored for the profile, stores every non-empty page and then its next-page id, reports each
// page's items left, and yields an error text when it stopped on a failed request (none at the end).
// A page id that comes round again in one run stops it with the server error, so a service that
// keeps announcing items left without moving on cannot hold the till for ever.
namespace MasterDataLoaders {

using Progress = std::function<void(qint64 numLeft)>;

QCoro::Task<std::optional<QString>> loadMasterItemData(POSCacheClient &cache, const POSClient &client,
                                                       UnauthorizedHandler policy, Progress progress, QString profileId);
QCoro::Task<std::optional<QString>> loadMasterItemPrice(POSCacheClient &cache, const POSClient &client,
                                                        UnauthorizedHandler policy, Progress progress, QString profileId);
QCoro::Task<std::optional<QString>> loadMasterCustomerData(POSCacheClient &cache, const POSClient &client,
                                                           UnauthorizedHandler policy, Progress progress, QString profileId);

// The text a failed request shows: its own message, else the translated server error.
[[nodiscard]] QString failureText(const std::optional<ErrorMessage> &error);

} // namespace MasterDataLoaders
