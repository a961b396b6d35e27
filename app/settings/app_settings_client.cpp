/*
 * Sends two GET and two POST requests and turns each answer into a typed ApiResult. Each method
 * copies the logger, names the operation, awaits ApiCalls with the model's token and passes the
 * answer to resultOf with a reader for the data it expects. The operation name goes to both the
 * request and the result, so the two are logged under one label.
 */
#include "settings/app_settings_client.h"

#include "api_calls.h"
#include "app_model.h"

namespace {

// Reads the envelope of an answer and turns it into the operation's result, logging the outcome.
template<typename T>
ApiResult<T> resultOf(const HttpResponse &response, const typename ApiResponse<T>::DataReader &readData, const LoggerWithTag &logger,
                      const QString &operation)
{
    // The status code goes along with the parsed envelope, so the result can depend on both.
    return ApiResult<T>::ofAnswer(response.statusCode, ApiResponse<T>::fromBody(response.bodyBytes, readData), logger, operation);
}

} // namespace

AppSettingsClient::AppSettingsClient(LoggerWithTag logger, const AppModel &appModel)
    : m_logger(std::move(logger)), m_appModel(appModel)
{
}

QCoro::Task<ApiResult<AppSettingsV3OutputModel>> AppSettingsClient::getAppSettingsV3() const
{
    // The copy lives in the coroutine frame: after the co_await nothing is read through "this", so
    // the client may be gone when the answer arrives.
    const LoggerWithTag logger = m_logger;
    const QString operation = QStringLiteral("getAppSettingsV3");
    // The model is asked for its token on each call, before the wait, so no token is kept in the
    // client.
    const HttpResponse response =
        co_await ApiCalls::get(QStringLiteral("/api/settings/app-settings?apiVersion=3&appName=Orbisk"), m_appModel.token(), operation, logger);
    co_return resultOf<AppSettingsV3OutputModel>(response, AppSettingsV3OutputModel::fromJson, logger, operation);
}

QCoro::Task<ApiResult<DeletionMasterDataOutputModel>> AppSettingsClient::getDeletionMasterData() const
{
    const LoggerWithTag logger = m_logger;
    const QString operation = QStringLiteral("getDeletionMasterData");
    const HttpResponse response = co_await ApiCalls::get(QStringLiteral("/api/settings/user-deletion-master-data"), m_appModel.token(), operation, logger);
    co_return resultOf<DeletionMasterDataOutputModel>(response, DeletionMasterDataOutputModel::fromJson, logger, operation);
}

// The input is taken by value, so the coroutine owns it and the caller's object may end during the
// wait.
QCoro::Task<ApiResult<RequestUserDeletionOutputModel>> AppSettingsClient::requestUserDeletion(RequestUserDeletionInputModel input) const
{
    const LoggerWithTag logger = m_logger;
    const QString operation = QStringLiteral("requestUserDeletion");
    QJsonObject body;
    body.insert(QLatin1String("reason"), input.reason);
    const HttpResponse response =
        co_await ApiCalls::post(QStringLiteral("/api/identity/request-user-deletion"), operation, body, logger, m_appModel.token());
    co_return resultOf<RequestUserDeletionOutputModel>(response, RequestUserDeletionOutputModel::fromJson, logger, operation);
}

QCoro::Task<ApiResult<QJsonValue>> AppSettingsClient::cancelUserDeletion() const
{
    const LoggerWithTag logger = m_logger;
    const QString operation = QStringLiteral("cancelUserDeletion");
    // This call has nothing to send, so std::nullopt takes the place of the JSON body that
    // requestUserDeletion passes.
    const HttpResponse response =
        co_await ApiCalls::post(QStringLiteral("/api/identity/cancel-user-deletion"), operation, std::nullopt, logger, m_appModel.token());
    // The reader hands the data on as raw JSON, so no shape is demanded of it here.
    co_return resultOf<QJsonValue>(response, [](const QJsonValue &value) { return value; }, logger, operation);
}
