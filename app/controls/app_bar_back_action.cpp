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
    std::optional<bool> answer;
    if (m_canPop) {
        try {
            answer = co_await m_canPop();
        } catch (const std::exception &error) {
            makeLogger(QStringLiteral("CustomAppBar")).error(QString::fromUtf8(error.what()));
            co_return;
        }
    }
    if (self && answer != false)
        emit leaveRequested();
}
