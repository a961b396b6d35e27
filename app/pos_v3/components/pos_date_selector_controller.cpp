/*
 * Holds a date value and the picker's unconfirmed choice. Opening sets the range and drops the old
 * choice, wheel moves replace the choice, and done() copies it into the value.
 */
#include "pos_v3/components/pos_date_selector_controller.h"

#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"
#include "date_time_helper.h"

#include <QUrl>
#include <QVariantMap>

POSDateSelectorController::POSDateSelectorController(QObject *parent) : POSDateSelectorController(QDateTime::currentDateTime, parent) {}

POSDateSelectorController::POSDateSelectorController(Clock now, QObject *parent) : QObject(parent), m_now(std::move(now)) {}

void POSDateSelectorController::setValue(const QDateTime &value)
{
    // An equal value sends no signal, so two-way bindings settle.
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
}

QString POSDateSelectorController::displayText() const
{
    return m_value.isValid() ? DateTimeHelper::asFullDate(m_value) : QString();
}

void POSDateSelectorController::open()
{
    // Without this, done() could apply a choice left from an earlier opening.
    m_pending.reset();
    const QDateTime now = m_now();
    m_minimum = QDateTime(QDate(now.date().year() - 1, 1, 1), QTime(0, 0));
    m_maximum = now;
    emit rangeChanged();
}

void POSDateSelectorController::openPicker(bool landscape)
{
    open();
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        return;
    const QUrl panel(QStringLiteral("qrc:/Vendora/pos_v3/components/POSDateSelectorPanel.qml"));
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(this)}};
    // The lambda captures nothing: parameters are copied into the coroutine's frame, while
    // captures would vanish with the temporary lambda at the first suspension.
    startDetached(
        [](AppDialogService *service, QUrl source, QVariantMap shown, bool asDialog) -> QCoro::Task<> {
            if (asDialog)
                co_await service->showLandscapePopup(source, shown);
            else
                co_await service->showBottomSheet(source, shown, std::nullopt);
        }(dialogs, panel, properties, landscape),
        makeLogger(QStringLiteral("POSDateSelectorWidget")));
}

void POSDateSelectorController::wheelMoved(const QDateTime &picked)
{
    m_pending = DateTimeHelper::dateTimeToDateOnly(picked);
}

void POSDateSelectorController::done()
{
    if (!m_pending)
        return;
    // picked() is sent even when the date equals the current value, unlike valueChanged().
    setValue(*m_pending);
    emit picked(m_value);
}
