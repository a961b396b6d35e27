/*
 * Records the current state's name, logs each transition and tells the observers.
 */
#include "state_model.h"

StateModelBase::StateModelBase(LoggerWithTag logger, QObject *parent) : QObject(parent), m_logger(std::move(logger)) {}

void StateModelBase::transitionTo(const QString &newStateName)
{
    const QString oldStateName = m_stateName.isEmpty() ? QStringLiteral("None") : m_stateName;
    m_logger.info(QStringLiteral("State transition: %1 -> %2").arg(oldStateName, newStateName));
    // Stored before the signal, so a slot that reads stateName sees the new name.
    m_stateName = newStateName;
    emit stateChanged();
}
