/*
 * Turns a tap into a timed sequence of button states with a coroutine. tap() lets only an enabled,
 * idle button start run(), which awaits the action, shows its outcome for a while and then returns
 * to idle. Views follow the state and label through one shared signal.
 */
#include "controls/app_rounded_loading_button_controller.h"

#include "logger_with_tag.h"

#include <QCoroTimer>
#include <QPointer>

AppRoundedLoadingButtonController::AppRoundedLoadingButtonController(Action action, QObject *parent)
    : QObject(parent)
    , m_action(std::move(action))
    , m_pause([](std::chrono::milliseconds duration) { return QCoro::sleepFor(duration); })
{
}

void AppRoundedLoadingButtonController::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

void AppRoundedLoadingButtonController::setState(ButtonState state, bool labelShown)
{
    if (m_state == state && m_labelShown == labelShown)
        return;
    m_state = state;
    m_labelShown = labelShown;
    emit stateChanged();
}

void AppRoundedLoadingButtonController::tap()
{
    if (!m_enabled) {
        emit disabledTapped();
        return;
    }
    if (m_state != ButtonState::Idle)
        return;
    // Runs on without a waiter; run() catches what the action throws.
    run();
}

QCoro::Task<> AppRoundedLoadingButtonController::run()
{
    // The button may be closed during any wait (its screen popped by the success call).
    const QPointer<AppRoundedLoadingButtonController> self(this);
    // This copy lives in the coroutine's frame, so the callable outlasts a button destroyed during
    // a pause.
    const Pause pause = m_pause;
    setState(ButtonState::Loading, false);
    bool ok = false;
    try {
        // An empty action, like one that throws a std::exception, leaves ok false and takes the
        // error path.
        ok = m_action ? co_await m_action() : false;
    } catch (const std::exception &error) {
        makeLogger(QStringLiteral("AppRoundedLoadingButton")).error(QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;

    // After the action ends, a failure takes 1500 + 150 = 1650 ms until the label is back, a
    // success 750 + 250 + 150 = 1150 ms.
    if (!ok) {
        setState(ButtonState::Error, false);
        co_await pause(kErrorPause);
    } else {
        setState(ButtonState::Success, false);
        co_await pause(kSuccessPause);
        if (!self)
            co_return;
        emit succeeded();
        co_await pause(kAfterSuccessCallPause);
    }
    if (!self)
        co_return;
    // The button turns idle with its label still hidden; the label follows after kResetPause.
    setState(ButtonState::Idle, false);
    co_await pause(kResetPause);
    if (!self)
        co_return;
    setState(ButtonState::Idle, true);
}
