#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

// Drives AppRoundedLoadingButton: runs its action on a tap and steps through loading, the
// outcome mark and back to idle with the pauses the button's animation needs.
class AppRoundedLoadingButtonController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen's controller, which gives it the action")
    Q_PROPERTY(ButtonState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool labelShown READ labelShown NOTIFY stateChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    enum class ButtonState { Idle, Loading, Success, Error };
    Q_ENUM(ButtonState)

    // The work of a tap; answers whether it succeeded (a missing result counts as a failure).
    using Action = std::function<QCoro::Task<bool>()>;
    using Pause = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    static constexpr std::chrono::milliseconds kErrorPause{1500};
    static constexpr std::chrono::milliseconds kSuccessPause{750};
    static constexpr std::chrono::milliseconds kAfterSuccessCallPause{250};
    static constexpr std::chrono::milliseconds kResetPause{150};

    explicit AppRoundedLoadingButtonController(Action action, QObject *parent = nullptr);

    [[nodiscard]] ButtonState state() const { return m_state; }
    [[nodiscard]] bool labelShown() const { return m_labelShown; }
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Tests replace the timer pauses with their own clock.
    void setPause(Pause pause) { m_pause = std::move(pause); }

    // Starts the action, or reports a tap on the disabled button; a tap while busy does nothing.
    Q_INVOKABLE void tap();
    // The whole run of one tap; completes when the button is idle again or has gone.
    QCoro::Task<> run();

signals:
    void stateChanged();
    void enabledChanged();
    // The action succeeded; the owner may leave the screen, the button copes with going away.
    void succeeded();
    void disabledTapped();

private:
    void setState(ButtonState state, bool labelShown);

    Action m_action;
    Pause m_pause;
    ButtonState m_state = ButtonState::Idle;
    bool m_labelShown = true;
    bool m_enabled = true;
};
