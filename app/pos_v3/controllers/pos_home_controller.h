#pragma once

#include "event_bus.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class POSSessionManager;

// The point-of-sale home: whether the signed-in user has an open shift, asked once and then
// followed through the shift screens' events, so the close-shift button comes and goes with it.
class POSHomeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The POS home screen makes its controller")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool showsCloseShift READ showsCloseShift NOTIFY stateChanged)

public:
    explicit POSHomeController(POSSessionManager *sessionManager, QObject *parent = nullptr);
    ~POSHomeController() override;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    // Known only once asked or told: none before.
    [[nodiscard]] std::optional<bool> isShiftOpen() const { return m_isShiftOpen; }
    [[nodiscard]] bool showsCloseShift() const { return m_isShiftOpen.value_or(false); }

    QCoro::Task<> checkOpenShift();

signals:
    void stateChanged();

private:
    void setShiftOpen(bool open);

    QPointer<POSSessionManager> m_sessionManager;
    bool m_isLoading = false;
    std::optional<bool> m_isShiftOpen;
    EventBus::ListenerId m_subscription = 0;
};
