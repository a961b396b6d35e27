#pragma once

#include "logger_with_tag.h"

#include <QCoroTask>

// Runs a task that nobody waits for; whatever it throws is written to the logger instead of
// vanishing with the task.
void startDetached(QCoro::Task<> task, LoggerWithTag logger);
