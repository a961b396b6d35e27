/*
 * Serves the sales screen's items from the session's repository and overlays stock from the
 * service on each page. A page goes from the repository search through updateItemsQuantities and
 * back to the caller, with the search settings fixed before the first wait. The other item
 * look-ups hand a small function to withRepo, which passes it to the session. The screen can close
 * during a wait, so loadItemPage checks that the controller still exists before going on.
 */
#include "pos_item_controller.h"

#include "pos_v3/available_qty/item_stock_controller.h"
#include "pos_v3/controllers/pos_transactions_state.h"

#include <stdexcept>

namespace {

const QString kOwnWarehouse = QStringLiteral("POSWarehouse");

} // namespace

// The client is built from m_logger because the logger parameter has already been moved from, so
// m_logger must stay declared before m_client. The app model is held by reference and has to
// outlive the controller.
POSItemController::POSItemController(const AppModel &appModel, LoggerWithTag logger, POSSessionPtr session,
                                     UnauthorizedHandler policy, OnlineCheck isOnline, QObject *parent)
    : QObject(parent), m_appModel(appModel), m_logger(std::move(logger)), m_session(std::move(session)), m_policy(std::move(policy)),
      m_isOnline(std::move(isOnline)), m_client(m_logger, appModel)
{
}

void POSItemController::setSelectedItem(std::optional<SearchItemResult> item)
{
    if (!item && !m_selectedItem)
        return;
    m_selectedItem = std::move(item);
    emit selectedItemChanged();
}

void POSItemController::setListView(bool listView)
{
    if (m_isListView == listView)
        return;
    m_isListView = listView;
    emit isListViewChanged();
}

QCoro::Task<QList<SearchItemResult>> POSItemController::loadItemPage(int pageKey, int pageSize)
{
    // Holding loaded keeps the profile alive through the waits below, so the reference into it
    // stays valid even if the transaction moves to another state.
    const auto loaded = m_session->currentTransaction()->stateAs<POSMasterDataLoadedState>();
    if (!loaded)
        throw std::logic_error("Item pages are loaded only once the profile is loaded");
    const POSProfileData &profile = loaded->profileData();
    // The list may change its filters or search type while this page is being searched, so the
    // page works on copies.
    const QList<Filter> pageFilters = filters;
    const QString mode = searchType;
    const SerialUse use = m_serialUse;
    // What is taken back need not be in stock.
    const bool hideUnavailable = profile.hideUnavailableItems && use == SerialUse::Sale;
    const QPointer<POSItemController> self(this);
    QList<SearchItemResult> page = co_await withRepo<QList<SearchItemResult>>(
        [&](POSItemRepository &repository) {
            return repository.searchItems(pageSize, pageFilters, hideUnavailable, pageKey, profile.itemGroups, mode, use);
        });
    // The sales screen may have closed while the store searched.
    if (!self)
        co_return {};
    QList<POSItem> items;
    for (const SearchItemResult &result : std::as_const(page))
        items << result.item;
    co_await updateItemsQuantities(items);
    if (!self)
        co_return {};
    // Matching by position works because updateItemsQuantities changes quantities in place and
    // neither drops nor reorders items.
    for (qsizetype index = 0; index < page.size(); ++index)
        page[index].item.quantity = items[index].quantity;
    co_return page;
}

QCoro::Task<> POSItemController::updateItemsQuantities(QList<POSItem> &items)
{
    if (!m_isOnline() || items.isEmpty())
        co_return;
    QStringList ids;
    for (const POSItem &item : std::as_const(items))
        ids << item.id.value_or(QString());
    auto request = m_client.getStockItemsAvailability(ids, m_session->sessionProfileId(), kOwnWarehouse);
    const auto result = co_await m_policy.timedCall(std::move(request));
    // A failed or empty answer leaves the quantities the repository gave. From here on the code
    // uses its own locals and the caller's list, not the controller, which may be gone.
    if (!result || !result->isSuccess || !result->data)
        co_return;
    QList<POSStockItem> stock;
    for (const POSStockItemOutputModel &answered : result->data->items)
        stock << answered.toDomainModel();
    for (POSItem &item : items) {
        const auto found = std::find_if(stock.cbegin(), stock.cend(), [&](const POSStockItem &entry) { return item.id == entry.itemCode; });
        if (found != stock.cend())
            item.quantity = found->qty;
    }
}

void POSItemController::showItemStockAvailability(const POSItem &item)
{
    ItemStockController::show(m_appModel, item, m_session->sessionProfileId(), m_policy);
}

QCoro::Task<std::optional<POSItem>> POSItemController::tryFindByBarcode(QString barcode)
{
    // The barcode is captured by value because this function is not a coroutine: it returns the
    // task at once, and its parameter is gone while the search may still be waiting.
    return withRepo<std::optional<POSItem>>([barcode](POSItemRepository &repository) { return repository.tryFindByBarcode(barcode); });
}

QCoro::Task<double> POSItemController::searchIndexProgress()
{
    return withRepo<double>([](POSItemRepository &repository) -> QCoro::Task<double> { co_return repository.searchIndexProgress(); });
}

QCoro::Task<std::optional<POSItem>> POSItemController::getItemById(QString itemCode)
{
    return withRepo<std::optional<POSItem>>([itemCode](POSItemRepository &repository) { return repository.tryGetById(itemCode); });
}

QCoro::Task<QStringList> POSItemController::getItemGroups()
{
    POSDatabaseController controller = m_session->dbController();
    const auto lookups = co_await controller.getLookupsRepository();
    QStringList titles;
    for (const LocalizedObject &group : co_await lookups->getItemGroups())
        titles << group.title.value_or(QString());
    co_return titles;
}

QCoro::Task<std::vector<POSItemUnitOfMeasurementEntity>> POSItemController::getItemUOMs(QString itemCode)
{
    return withRepo<std::vector<POSItemUnitOfMeasurementEntity>>(
        [itemCode](POSItemRepository &repository) { return repository.getItemUnitOfMeasures(itemCode); });
}

std::chrono::minutes POSItemController::stockTimerPeriod(qint64 updateItemStockIntervalInMinutes)
{
    // 0 gives 30 minutes, 5 is raised to 10 and 45 stays 45; a negative value also becomes 10.
    if (updateItemStockIntervalInMinutes == 0)
        return std::chrono::minutes(30);
    return std::chrono::minutes(std::max<qint64>(updateItemStockIntervalInMinutes, 10));
}

std::chrono::milliseconds POSItemController::stockTimerInterval() const
{
    return m_stockTimer ? m_stockTimer->intervalAsDuration() : std::chrono::milliseconds(0);
}

void POSItemController::toggleSyncData(bool enabled)
{
    m_logger.info(QStringLiteral("Sync data changed: ") + (enabled ? QStringLiteral("true") : QStringLiteral("false")));
    if (!enabled) {
        // Deleting the timer stops it, and clearing the pointer lets hasStockTimer answer false
        // and the next start build a new one.
        delete m_stockTimer;
        m_stockTimer = nullptr;
        return;
    }
    if (m_stockTimer)
        return;
    // Its ticks do no work yet: the stock is refreshed with each page.
    m_stockTimer = new QTimer(this);
    // The interval is read only here, so a changed profile setting takes effect after switching
    // off and on.
    m_stockTimer->setInterval(stockTimerPeriod(m_session->profileData().updateItemStockIntervalInMinutes));
    m_stockTimer->start();
}
