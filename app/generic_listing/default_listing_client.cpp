/*
 * Builds the listing request paths and fetches one page of rows. getList() turns count, parameters
 * and offset into a path, sends it with the token read at that moment, and leaves the reading of
 * the answer to listingAnswer().
 */
#include "generic_listing/default_listing_client.h"

#include "api_calls.h"
#include "app_model.h"
#include "generic_listing/listing_answer.h"

#include <QUrl>

namespace {

QString encoded(const QString &text)
{
    // Percent-encoded text is pure ASCII, so Latin-1 loses nothing; a name such as "a/b" becomes
    // "a%2Fb" and stays one path segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

DefaultListingClient::DefaultListingClient(LoggerWithTag logger, const AppModel &appModel, QString listingName)
    : m_logger(std::move(logger)), m_appModel(appModel), m_listingName(std::move(listingName))
{
}

QString DefaultListingClient::metaDataPath(const QString &listingName)
{
    return QStringLiteral("/api/listing/") + encoded(listingName) + QStringLiteral("/metadata");
}

QString DefaultListingClient::listPath(const QString &listingName, int count, const ListingParams &params, int offset)
{
    // Concatenated, not arg()-filled: an encoded name holds "%2F", which arg() would take for a placeholder.
    QString path = QStringLiteral("/api/listing/") + encoded(listingName) + QStringLiteral("?offset=") + QString::number(offset)
        + QStringLiteral("&count=") + QString::number(count);
    // A key with the texts "a" and "b" gives "&key=a&key=b"; a key without texts adds nothing.
    for (const auto &[key, texts] : params) {
        for (const QString &text : texts)
            path += QLatin1Char('&') + encoded(key) + QLatin1Char('=') + encoded(text);
    }
    return path;
}

QCoro::Task<ApiResult<ListingItemsOutputModel>> DefaultListingClient::getList(int count, ListingParams params, int offset) const
{
    // Copied into the coroutine, so the code after the await reads no member of this client.
    const LoggerWithTag logger = m_logger;
    const QString operation = QStringLiteral("getList");
    const HttpResponse response =
        co_await ApiCalls::get(listPath(m_listingName, count, params, offset), m_appModel.token(), operation, logger);
    co_return listingAnswer<ListingItemsOutputModel>(response, ListingItemsOutputModel::fromJson, logger, operation);
}
