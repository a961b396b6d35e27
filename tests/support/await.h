#pragma once

#include <QCoroTask>

// Runs a task on the test's event loop until it finishes and answers its value.
template<typename T>
T await(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}

inline void await(QCoro::Task<> &&task)
{
    QCoro::waitFor(std::move(task));
}
