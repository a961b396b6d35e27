/*
 * Decides which way sendCall reports a failed request: true leads to its onLostAnswer callback,
 * false to the error policy's handleFailure.
 */
#include "send_call.h"

#include "call_failures.h"
#include "configuration/failure_class.h"

bool answerMayBeLost(std::exception_ptr failure)
{
    // The classified kind does not carry the network error, so a connection failure is rethrown
    // below to read it.
    const FailureClass kind = classifyFailure(failure).kind;
    if (kind == FailureClass::Timeout)
        return true;
    if (kind != FailureClass::Connection)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const ConnectionException &error) {
        // With these errors no connection was made, so the policy may show its pop-up; a
        // connection cut later answers true.
        switch (error.error()) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
            return false;
        default:
            return true;
        }
    } catch (...) {
    }
    return false;
}
