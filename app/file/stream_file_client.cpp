/*
 * Downloads a stored file through the service and saves it in a given folder. The local name is
 * worked out from the address first, and an address without a usable name ends the call before any
 * request. An answer other than 200 becomes a failure built from its body, and a local write error
 * becomes a failure with the file's error text.
 */
#include "stream_file_client.h"

#include "api_calls.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

std::optional<QString> StreamFileClient::localFileName(const QString &fileUrl)
{
    // A query or fragment is no part of the name (signed addresses carry one).
    const QString path = fileUrl.section(QRegularExpression(QStringLiteral("[?#]")), 0, 0);
    // Decoded before the separators are sought, so an encoded one counts too: "a%2Fb.txt" becomes
    // "a/b.txt" and yields "b.txt".
    const QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
    // With no separator both searches give -1, and the whole text from position 0 is the name.
    const qsizetype lastSeparator = std::max(decoded.lastIndexOf(QLatin1Char('/')), decoded.lastIndexOf(QLatin1Char('\\')));
    const QString name = decoded.mid(lastSeparator + 1);
    // An address ending in a separator leaves an empty name; "." and ".." name folders.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    // Control characters and the characters Windows reserves (a ":" would name a drive or a stream).
    static const QString reserved = QStringLiteral("<>:\"|?*");
    const bool unsafe = std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F || reserved.contains(c); });
    if (unsafe)
        return std::nullopt;
    return name;
}

QCoro::Task<ApiResult<QString>> StreamFileClient::streamFile(QString directory, QString fileUrl)
{
    const std::optional<QString> name = localFileName(fileUrl);
    if (!name) {
        m_logger.error(QStringLiteral("streamFile() refused an address without a safe file name"));
        co_return ApiResult<QString>::failure(std::nullopt);
    }
    const QString target = QDir(directory).filePath(*name);

    const HttpResponse response = co_await ApiCalls::get(QStringLiteral("/api/crm/stream-file?fileUrl=") + fileUrl, m_token());
    if (response.statusCode != 200) {
        m_logger.error(QStringLiteral("streamFile() failed with status code %1").arg(response.statusCode));
        co_return ApiResult<QString>::failure(StreamFileResponse::fromBody(
            response.bodyBytes, [](const QJsonValue &data) { return JsonFields::text(data, QStringLiteral("StreamFileResponse data")); }));
    }
    m_logger.info(QStringLiteral("streamFile() succeeded"));

    // Written beside the target and renamed over it, so a reader never sees half a file.
    QSaveFile file(target);
    // The steps stop at the first failure, a short write included. Without a successful commit()
    // QSaveFile leaves an existing target unchanged.
    if (!file.open(QIODevice::WriteOnly) || file.write(response.bodyBytes) != response.bodyBytes.size() || !file.commit()) {
        m_logger.error(QStringLiteral("streamFile() could not write %1: %2").arg(target, file.errorString()));
        co_return ApiResult<QString>::failure(file.errorString());
    }
    co_return ApiResult<QString>::success(target);
}
