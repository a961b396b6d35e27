/*
 * Fetches one contractor's contracts in a single coroutine: the request goes out, the reply is
 * read into an envelope, and status and envelope together make the result.
 */
#include "pos_v3/contracting/contracting_client.h"

#include "api_calls.h"
#include "app_model.h"
#include "pos_v3/models/pos_client.h"

QCoro::Task<ApiResult<ContractsOut>> ContractingClient::getContracts(QString contractorId) const
{
    const QString operation = QStringLiteral("getContracts");
    // Copied into the coroutine, as nothing after the await may depend on a member of the client.
    const LoggerWithTag logger = m_logger;
    const QString path = QStringLiteral("/api/pos/contracts?contractorId=") + POSClient::queryValue(contractorId);
    const QString &token = m_appModel.token();
    auto exchange = ApiCalls::get(path, token.isEmpty() ? std::nullopt : std::optional<QString>(token), operation, logger);
    const HttpResponse response = co_await std::move(exchange);
    ApiResponse<ContractsOut> envelope =
        POSClient::readEnvelope<ContractsOut>(response, QStringLiteral("ContractsOut"), ContractsOut::fromJson);
    // Done before the result is built, so a contractor without contracts is not taken for missing
    // data.
    if (response.statusCode == 200 && !envelope.data)
        envelope.data = ContractsOut{};
    co_return ApiResult<ContractsOut>::ofAnswer(response.statusCode, envelope, logger, operation);
}
