#include "pos_v3/transactions/pos_scan_queue.h"

#include "controls/app_surface_model.h"

#include <QCoroTimer>
#include <QTimer>

#include <chrono>

POSScanQueue::POSScanQueue(AppSurfaceModel *surfaces, Add add, Notice waits, QObject *parent)
    : QObject(parent), m_surfaces(surfaces), m_add(std::move(add)), m_waits(std::move(waits))
{
    if (m_surfaces)
        connect(m_surfaces, &AppSurfaceModel::rowsRemoved, this, &POSScanQueue::drainLater);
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
    return m_surfaces && m_surfaces->rowCount() > 0;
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
        auto adding = m_add(m_codes.dequeue());
        co_await std::move(adding);
        // A sheet the item opens (a line awaiting its batch) shows before the next code is taken.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!self)
            co_return;
    }
    m_draining = false;
}
