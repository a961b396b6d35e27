/*
 * Works out what a failed or refused send of a record means for that record. isRefusal judges a
 * reply that did arrive, for answerOf; failedSend takes the exception of a request that brought no
 * usable reply, lets the policy sign the user out on a 401, logs an unreadable answer with its
 * secrets masked, and returns two flags that sendRecord copies into its own typed answer.
 */
#include "send_answer.h"

#include "call_failures.h"
#include "configuration/failure_class.h"
#include "logger_with_tag.h"
#include "secret_masking.h"

bool isRefusal(int statusCode, const std::optional<ErrorMessage> &error)
{
    if (statusCode < 400 || statusCode >= 500 || statusCode == 401 || statusCode == 408 || statusCode == 429)
        return false;
    // Without a reason to show, a refusal is not believed: a 422 whose message is blank gives
    // false, and answerOf then leaves the outcome Unknown.
    return error && error->message && !error->message->trimmed().isEmpty();
}

namespace {

// Whether a request that failed may have reached the service first: all but a connection that was
// never made.
bool answerMayBeLost(std::exception_ptr failure)
{
    const FailureClass kind = classifyFailure(failure).kind;
    if (kind == FailureClass::Unauthorized)
        return false;
    if (kind != FailureClass::Connection)
        return true;
    try {
        std::rethrow_exception(failure);
    } catch (const ConnectionException &error) {
        // The listed errors arise before a connection exists. Others, such as
        // RemoteHostClosedError, can follow a request already sent, so they count as possibly
        // held.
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
    return true;
}

} // namespace

SendAnswer<std::monostate> failedSend(std::exception_ptr failure, const UnauthorizedHandler &policy)
{
    const ClassifiedFailure classified = classifyFailure(failure);
    if (classified.kind == FailureClass::Unauthorized)
        policy.logout();
    else if (classified.kind == FailureClass::ProgrammingError || classified.kind == FailureClass::Other)
        makeLogger(QStringLiteral("RecordSend")).error(QStringLiteral("The answer could not be read: ") + SecretMasking::mask(classified.text));
    // The outcome keeps its default, Unknown. A 401 gives mayBeHeld false and signedOut true,
    // which keeps mayHaveReachedService from showing the pop-up.
    SendAnswer<std::monostate> unknown;
    unknown.mayBeHeld = answerMayBeLost(failure);
    unknown.signedOut = classified.kind == FailureClass::Unauthorized;
    return unknown;
}
