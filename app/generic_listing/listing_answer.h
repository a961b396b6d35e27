#pragma once

#include "api_result.h"
#include "http_response.h"
#include "logger_with_tag.h"

// The listing clients' answer rule: the envelope is read before the status is looked at; 200 is a
// success with the envelope's data, any other status a failure with its error text.
template<typename T>
ApiResult<T> listingAnswer(const HttpResponse &response, const typename ApiResponse<T>::DataReader &readData,
                           const LoggerWithTag &logger, const QString &operation)
{
    const auto envelope = ApiResponse<T>::fromBody(response.bodyBytes, readData);
    if (response.statusCode == 200) {
        logger.info(operation + QStringLiteral("() succeeded"));
        return ApiResult<T>::success(envelope.data);
    }
    logger.error(operation + QStringLiteral("() failed with status code ") + QString::number(response.statusCode));
    return ApiResult<T>::failure(envelope);
}
