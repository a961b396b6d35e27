/*
 * Awaits the task inside a coroutine that catches and logs its exceptions; QCoro starts it at
 * once, and it runs on after startDetached drops its handle.
 */
#include "detached_task.h"

#include <exception>

namespace {

QCoro::Task<> guarded(QCoro::Task<> task, LoggerWithTag logger)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        logger.error(QStringLiteral("Unhandled failure: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        logger.error(QStringLiteral("Unhandled failure of an unknown kind"));
    }
}

} // namespace

void startDetached(QCoro::Task<> task, LoggerWithTag logger)
{
    guarded(std::move(task), std::move(logger));
}
