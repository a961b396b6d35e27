#pragma once

#include <QCoroTask>
#include <QString>

// The app state's subscription remover for tests that have no push subscription to remove.
inline QCoro::Task<> noSubscription(QString)
{
    co_return;
}
