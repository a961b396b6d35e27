/*
 * A list model that fills itself page by page through an asynchronous listener. fetchMore, refresh
 * and retryLastFailedRequest all start load, which sets the status, awaits the page, appends its
 * rows and keeps the next key. The generation number ties a load to the refresh it belongs to, so
 * a late answer changes neither rows nor status.
 */
#include "controls/paging_controller.h"

#include "configuration/detached_task.h"

#include <QPointer>

PagingController::PagingController(int firstPageKey, QObject *parent) : QAbstractListModel(parent), m_firstPageKey(firstPageKey) {}

int PagingController::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant PagingController::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size() || role != EntryRole)
        return {};
    return m_items.at(index.row());
}

QHash<int, QByteArray> PagingController::roleNames() const
{
    return {{EntryRole, "entry"}};
}

bool PagingController::canFetchMore(const QModelIndex &parent) const
{
    // load leaves Ongoing before it first suspends, so asking again while a page is on its way
    // starts nothing.
    return !parent.isValid() && m_status == Status::Ongoing && m_nextPageKey.has_value();
}

void PagingController::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        startDetached(load(*m_nextPageKey), m_logger);
}

void PagingController::refresh()
{
    // Raised before the new load reads it, which makes the requests already under way stale.
    ++m_generation;
    beginResetModel();
    m_items.clear();
    m_nextPageKey.reset();
    endResetModel();
    startDetached(load(m_firstPageKey), m_logger);
}

void PagingController::retryLastFailedRequest()
{
    if (m_status == Status::FirstPageError || m_status == Status::SubsequentPageError)
        startDetached(load(m_failedPageKey), m_logger);
}

QCoro::Task<> PagingController::load(int pageKey)
{
    if (!m_listener)
        co_return;
    const QPointer<PagingController> self(this);
    const quint64 generation = m_generation;
    const bool first = m_items.isEmpty();
    setStatus(first ? Status::LoadingFirstPage : Status::LoadingNextPage);
    std::optional<Page> page;
    QString failure;
    try {
        // The call itself and the awaited task may both throw; either way page stays empty and
        // failure holds the text.
        auto request = m_listener(pageKey);
        page = co_await std::move(request);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // The pointer is tested first, because m_generation cannot be read once the object is gone.
    if (!self || generation != m_generation)
        co_return;
    if (!page) {
        m_failedPageKey = pageKey;
        setStatus(first ? Status::FirstPageError : Status::SubsequentPageError, failure);
        co_return;
    }
    if (!page->items.isEmpty()) {
        // Both row numbers are inclusive: 20 rows and a page of 10 announce 20 to 29. An empty
        // page has no such range and is skipped.
        beginInsertRows({}, static_cast<int>(m_items.size()), static_cast<int>(m_items.size() + page->items.size() - 1));
        m_items.append(page->items);
        endInsertRows();
    }
    m_nextPageKey = page->nextPageKey;
    if (m_items.isEmpty())
        setStatus(Status::NoItemsFound);
    else
        setStatus(m_nextPageKey ? Status::Ongoing : Status::Completed);
}

void PagingController::setStatus(Status status, QString errorText)
{
    m_status = status;
    // Set before the signal that both properties share; the default empty text clears an earlier
    // error.
    m_errorText = std::move(errorText);
    emit statusChanged();
}
