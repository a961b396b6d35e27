/*
 * Supplies the default delay for time limits, waiting on QCoro's timer.
 */
#include "time_limit.h"

Delay realDelay()
{
    return [](std::chrono::milliseconds duration) -> QCoro::Task<> { co_await QCoro::sleepFor(duration); };
}
