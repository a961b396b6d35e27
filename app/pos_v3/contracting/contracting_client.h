#pragma once

#include "api_result.h"
#include "logger_with_tag.h"
#include "pos_v3/contracting/contracts_out.h"

#include <QCoroTask>

class AppModel;

// The service's contracts of a contractor, asked for with the signed-in user's token. A 401 throws
// UnauthorizedException, a transport failure ConnectionException or TimeoutException, an answer
// that cannot be read FormatException or TypeException: callers run it under their error policy.
class ContractingClient
{
public:
    ContractingClient(LoggerWithTag logger, const AppModel &appModel) : m_logger(std::move(logger)), m_appModel(appModel) {}

    // Status 200 gives the contracts (none when the answer has no data); any other status a failure
    // with the first validation message, else the error message.
    [[nodiscard]] QCoro::Task<ApiResult<ContractsOut>> getContracts(QString contractorId) const;

private:
    LoggerWithTag m_logger;
    const AppModel &m_appModel;
};
