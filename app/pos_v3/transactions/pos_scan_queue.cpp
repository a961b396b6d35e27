#include "pos_v3/transactions/pos_scan_queue.h"

#include "controls/app_surface_model.h"
#include "logger_with_tag.h"

#include <QCoroTimer>
#include <QTimer>

#include <chrono>

POSScanQueue::POSScanQueue(AppSurfaceModel *surfaces, Add add, Notice waits, QObject *parent)
    : QObject(parent), m_surfaces(surfaces), m_add(std::move(add)), m_waits(std::move(waits))
{
    if (m_surfaces)
        connect(m_surfaces, &AppSurfaceModel::rowsRemoved, this, &POSScanQueue::drainLater);
}

void POSScanQueue::holdWhile(Held held)
{
    m_held = std::move(held);
}

void POSScanQueue::release()
{
    drainLater();
}

void POSScanQueue::onFailure(Notice failed)
{
    m_failed = std::move(failed);
}

void POSScanQueue::push(const QString &code)
{
    m_codes.enqueue(code);
    if (blocked())
        m_waits(code);
    else
        drainLater();
}

bool POSScanQueue::blocked() const
{
    return (m_surfaces && m_surfaces->rowCount() > 0) || (m_held && m_held());
}

void POSScanQueue::drainLater()
{
    // From the event loop: a surface that closes in favour of another has opened it by then.
    QTimer::singleShot(0, this, [this] { QCoro::connect(drain(), this, [] {}); });
}

QCoro::Task<> POSScanQueue::drain()
{
    if (m_draining)
        co_return;
    m_draining = true;
    const QPointer<POSScanQueue> self(this);
    while (!m_codes.isEmpty() && !blocked()) {
        auto adding = add(m_codes.dequeue());
        if (!co_await std::move(adding))
            co_return;
        // A sheet the item opens shows before the next code is taken.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!self)
            co_return;
    }
    m_draining = false;
}

// False once the queue is gone. A code whose adding throws is told and dropped, or it would hold
// every code behind it for good.
QCoro::Task<bool> POSScanQueue::add(QString code)
{
    const QPointer<POSScanQueue> self(this);
    const Notice failed = m_failed;
    std::optional<QString> fault;
    try {
        auto adding = m_add(code);
        co_await std::move(adding);
    } catch (const std::exception &error) {
        fault = QString::fromUtf8(error.what());
    } catch (...) {
        fault = QStringLiteral("unknown fault");
    }
    if (fault) {
        makeLogger(QStringLiteral("POSScanQueue")).error(QStringLiteral("The scanned code %1 was not added: %2").arg(code, *fault));
        if (self && failed)
            failed(code);
    }
    co_return bool(self);
}
