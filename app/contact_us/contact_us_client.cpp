/*
 * Posts a contact message as a JSON body with a fixed member order and turns the HTTP reply into
 * an ApiResult. The status code alone decides between success and failure; the parsed envelope
 * supplies the data or the error.
 */
#include "contact_us/contact_us_client.h"

#include "api_calls.h"
#include "api_response.h"
#include "app_model.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A text as a JSON string, quotes and escapes included.
QByteArray jsonText(const QString &text)
{
    // QJsonDocument writes only arrays and objects, so the text travels in a one-element array
    // whose brackets are then cut off: a"b becomes ["a\"b"] and leaves "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

ContactUsClient::ContactUsClient(LoggerWithTag logger, const AppModel &appModel) : m_logger(std::move(logger)), m_appModel(appModel) {}

QByteArray ContactUsClient::body(const QString &details, const QString &email, const QString &title, const QString &typeId)
{
    // QJsonObject sorts its members, so the object is written by hand.
    const std::pair<const char *, const QString *> members[] = {{"email", &email}, {"type", &typeId}, {"title", &title}, {"details", &details}};
    QByteArray json = "{";
    for (const auto &[name, value] : members) {
        // A size of 1 means only the opening brace is there, so the first member gets no comma
        // before it.
        if (json.size() > 1)
            json += ',';
        json += '"' + QByteArray(name) + "\":" + jsonText(*value);
    }
    return json + '}';
}

QCoro::Task<ApiResult<QJsonValue>> ContactUsClient::submitContactMessage(QString details, QString email, QString title, QString typeId) const
{
    // Copied into the coroutine frame, because the client may be gone when the reply comes;
    // nothing after the co_await reads a member.
    const LoggerWithTag logger = m_logger;
    const QString operation = QStringLiteral("submitContactMessage");
    const HttpResponse response = co_await ApiCalls::post(QStringLiteral("/api/crm/contactUs"), operation,
                                                                 body(details, email, title, typeId), logger, m_appModel.token());
    // Parsed before the status is looked at, since a failure also needs the envelope for the
    // service's reason.
    const auto envelope = ApiResponse<QJsonValue>::fromBody(response.bodyBytes, [](const QJsonValue &value) { return value; });
    // Only 200 counts as success; even a 201 would be returned as a failure.
    if (response.statusCode == 200) {
        logger.info(operation + QStringLiteral("() succeeded"));
        co_return ApiResult<QJsonValue>::success(envelope.data);
    }
    logger.error(operation + QStringLiteral("() failed with status code ") + QString::number(response.statusCode));
    co_return ApiResult<QJsonValue>::failure(envelope);
}
