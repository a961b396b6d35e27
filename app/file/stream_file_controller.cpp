/*
 * Runs one streamed download and publishes it as state: Loading first, then Success with the file,
 * or Error with the file cleared.
 */
#include "stream_file_controller.h"

#include "unauthorized_exception.h"

void StreamFileController::setState(State state, QString file)
{
    m_state = state;
    m_file = std::move(file);
    emit stateChanged();
}

QCoro::Task<> StreamFileController::streamImage(QString directory, QString fileUrl)
{
    setState(State::Loading);
    std::optional<ApiResult<QString>> result;
    try {
        result = co_await m_client.streamFile(directory, fileUrl);
    } catch (const UnauthorizedException &) {
        // Set before the rethrow, since the check below the handlers is not reached on this path.
        setState(State::Error);
        throw;
    } catch (const std::exception &) {
        // The client has logged the answer; the view shows its placeholder.
    }
    if (result && result->isSuccess && result->data)
        setState(State::Success, *result->data);
    else
        setState(State::Error);
}
