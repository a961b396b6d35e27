/*
 * Downloads items, item prices and customers page by page through one shared loop. Each public
 * loader fills a Kind with its request, row member, writer and cursor functions and hands it to
 * load(), which reads the stored cursor and then repeats request, store, cursor and report until
 * nothing is left. A page's rows are stored before the cursor moves past them, so a run that stops
 * in between asks for the same page again. Failed requests come back as text, while a reply that
 * lacks a required part is mostly thrown and left to the calling step.
 */
#include "master_data_loaders.h"

#include "app_localizations.h"

#include <QSet>

#include <stdexcept>

namespace MasterDataLoaders {

namespace {

// What tells the three kinds apart: their request, their rows, their writer and their cursor.
template<typename Page, typename Row>
struct Kind
{
    // The optional page id is empty when the first page is wanted.
    std::function<QCoro::Task<ApiResult<Page>>(const POSClient &, QString, std::optional<QString>)> request;
    // A member pointer, because each page type gives its row list a different name.
    QList<Row> Page::*rows;
    std::function<QCoro::Task<>(POSCacheClient &, QList<Row>)> store;
    std::function<QCoro::Task<std::optional<QString>>(POSCacheClient &, QString)> readCursor;
    std::function<QCoro::Task<>(POSCacheClient &, QString, QString)> writeCursor;
};

// The kind, policy and progress callback are held by value in the coroutine's frame, but cache and
// client are only referenced: the caller must keep both alive until the task ends.
template<typename Page, typename Row>
QCoro::Task<std::optional<QString>> load(Kind<Page, Row> kind, POSCacheClient &cache, const POSClient &client,
                                         UnauthorizedHandler policy, Progress progress, QString profileId)
{
    std::optional<QString> page = co_await kind.readCursor(cache, profileId);
    QSet<QString> requested;
    while (true) {
        // With a stored id "A", a reply naming "B" and a reply to "B" naming "A" again, the third
        // round stops here before it sends a request. A first request without an id is not
        // recorded, as there is nothing to compare.
        if (page && requested.contains(*page))
            co_return AppLocalizations::text(QStringLiteral("server_error"));
        if (page)
            requested.insert(*page);
        QCoro::Task<ApiResult<Page>> call = policy.callApi(kind.request(client, profileId, page));
        const ApiResult<Page> result = co_await std::move(call);
        // The cursor still names the page that failed, or the last one written before it, so the
        // next run resumes there and keeps the pages already stored.
        if (!result.isSuccess)
            co_return failureText(result.error);
        if (!result.data)
            throw std::runtime_error("A master-data page answered without its page");
        const Page &data = *result.data;
        const QList<Row> &rows = data.*(kind.rows);
        if (!rows.isEmpty()) {
            co_await kind.store(cache, rows);
            // This holds for the last page too: its next id is where a later download goes on. The
            // rows are already stored when this throws, but the cursor has not moved, so they will
            // be fetched again.
            if (!data.nextPage)
                throw std::runtime_error("A master-data page with rows has no next page");
            co_await kind.writeCursor(cache, profileId, *data.nextPage);
        } else if (data.numLeft != 0 && !data.nextPage) {
            // Asking again without a page would start over from the first page, for ever.
            co_return AppLocalizations::text(QStringLiteral("server_error"));
        }
        progress(data.numLeft);
        // The count ends the loop, not an empty page: a page without rows but with items left and
        // a next id just moves on, without writing that id to the cache.
        if (data.numLeft == 0)
            co_return std::nullopt;
        // From the second round on there is an id here, since both cases that lack one have left
        // the loop above.
        page = data.nextPage;
    }
}

} // namespace

QString failureText(const std::optional<ErrorMessage> &error)
{
    if (error && error->message)
        return *error->message;
    return AppLocalizations::text(QStringLiteral("server_error"));
}

QCoro::Task<std::optional<QString>> loadMasterItemData(POSCacheClient &cache, const POSClient &client,
                                                       UnauthorizedHandler policy, Progress progress, QString profileId)
{
    // The entries are positional and must follow the order of Kind's members: request, rows,
    // store, readCursor, writeCursor.
    const Kind<MasterItemDataOut, ItemOut> kind{
        [](const POSClient &c, QString profile, std::optional<QString> page) { return c.getMasterItemData(profile, page); },
        &MasterItemDataOut::items,
        [](POSCacheClient &writer, QList<ItemOut> rows) { return writer.setMasterItemDataToCache(std::move(rows)); },
        [](POSCacheClient &writer, QString profile) { return writer.getNextItemPageId(profile); },
        [](POSCacheClient &writer, QString profile, QString page) { return writer.setNextItemPageId(profile, page); }};
    co_return co_await load(kind, cache, client, std::move(policy), std::move(progress), std::move(profileId));
}

QCoro::Task<std::optional<QString>> loadMasterItemPrice(POSCacheClient &cache, const POSClient &client,
                                                        UnauthorizedHandler policy, Progress progress, QString profileId)
{
    // Prices keep a cursor of their own, so they may resume at a different point than the items.
    const Kind<MasterItemPriceOut, ItemPriceOut> kind{
        [](const POSClient &c, QString profile, std::optional<QString> page) { return c.getMasterItemPriceData(profile, page); },
        &MasterItemPriceOut::itemPrices,
        [](POSCacheClient &writer, QList<ItemPriceOut> rows) { return writer.setMasterItemPriceToCache(std::move(rows)); },
        [](POSCacheClient &writer, QString profile) { return writer.getNextItemPricePageId(profile); },
        [](POSCacheClient &writer, QString profile, QString page) { return writer.setNextItemPricePageId(profile, page); }};
    co_return co_await load(kind, cache, client, std::move(policy), std::move(progress), std::move(profileId));
}

QCoro::Task<std::optional<QString>> loadMasterCustomerData(POSCacheClient &cache, const POSClient &client,
                                                           UnauthorizedHandler policy, Progress progress, QString profileId)
{
    const Kind<MasterCustomerDataOut, CustomerOut> kind{
        [](const POSClient &c, QString profile, std::optional<QString> page) { return c.getMasterCustomerData(profile, page); },
        &MasterCustomerDataOut::customers,
        [](POSCacheClient &writer, QList<CustomerOut> rows) { return writer.setMasterCustomerDataToCache(std::move(rows)); },
        [](POSCacheClient &writer, QString profile) { return writer.getNextCustomerPageId(profile); },
        [](POSCacheClient &writer, QString profile, QString page) { return writer.setNextCustomerPageId(profile, page); }};
    co_return co_await load(kind, cache, client, std::move(policy), std::move(progress), std::move(profileId));
}

} // namespace MasterDataLoaders
