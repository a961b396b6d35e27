#include "pos_v3/controllers/pos_home_controller.h"

#include "configuration/service_configuration.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/managers/pos_session_manager.h"

POSHomeController::POSHomeController(POSSessionManager *sessionManager, QObject *parent)
    : QObject(parent), m_sessionManager(sessionManager)
{
    m_subscription = ServiceConfiguration::eventBus().listen<POSShiftStateChangedEvent>(
        [guard = QPointer<POSHomeController>(this)](const POSShiftStateChangedEvent &event) {
            if (guard)
                guard->setShiftOpen(event.isOpen);
        });
}

POSHomeController::~POSHomeController()
{
    ServiceConfiguration::eventBus().cancel(m_subscription);
}

QCoro::Task<> POSHomeController::checkOpenShift()
{
    if (!m_sessionManager)
        co_return;
    m_isLoading = true;
    emit stateChanged();
    const QPointer<POSHomeController> guard(this);
    const bool open = co_await m_sessionManager->hasOpenShift();
    if (!guard)
        co_return;
    m_isLoading = false;
    setShiftOpen(open);
}

void POSHomeController::setShiftOpen(bool open)
{
    m_isShiftOpen = open;
    emit stateChanged();
}
