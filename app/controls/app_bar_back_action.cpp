/*
 * Runs the leave check, if one was given, and emits leaveRequested() when the page may go. The
 * back path waits for the answer; the home path starts the same check and emits without it.
 */
#include "controls/app_bar_back_action.h"

#include "logger_with_tag.h"

#include <QPointer>

AppBarBackAction::AppBarBackAction(CanPop canPop, QObject *parent) : QObject(parent), m_canPop(std::move(canPop)) {}

void AppBarBackAction::backPressed()
{
    // Runs on without a waiter; goBackAfterCheck() catches what the check throws.
    goBackAfterCheck();
}

void AppBarBackAction::homePressed()
{
    if (m_canPop) {
        // The function is passed as a parameter, not captured, so the coroutine frame keeps its
        // own copy while the check is suspended.
        auto check = [](CanPop canPop) -> QCoro::Task<> {
            try {
                co_await canPop();
            } catch (const std::exception &error) {
                makeLogger(QStringLiteral("CustomAppBar")).error(QString::fromUtf8(error.what()));
            }
        };
        check(m_canPop);
    }
    emit leaveRequested();
}

QCoro::Task<> AppBarBackAction::goBackAfterCheck()
{
    const QPointer<AppBarBackAction> self(this);
    const bool leave = co_await mayLeave();
    if (self && leave)
        emit leaveRequested();
}

QCoro::Task<bool> AppBarBackAction::mayLeave()
{
    if (!m_canPop)
        co_return true;
    try {
        const std::optional<bool> answer = co_await m_canPop();
        // An empty optional differs from false, so no answer yields true.
        co_return answer != false;
    } catch (const std::exception &error) {
        makeLogger(QStringLiteral("CustomAppBar")).error(QString::fromUtf8(error.what()));
        co_return false;
    }
}
