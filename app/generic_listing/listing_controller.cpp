/*
 * Drives a listing from its description to its rows. initialize() loads the metadata, builds the
 * filter controllers and starts getListingItems(), which replaces the rows; getMoreListingItems()
 * then appends at the current row count. Both row requests take their parameters from
 * getListParams() and read their answer through pageOf(). Every request notes m_generation before
 * it waits and compares it afterwards, so code behind an await must not touch members before that
 * check.
 */
#include "generic_listing/listing_controller.h"

#include "app_localizations.h"
#include "configuration/detached_task.h"

#include <QPointer>

#include <stdexcept>

// The items model gets two callbacks: a test that holds only with rows loaded, more expected and
// no page on its way, and an action that starts the next page.
ListingController::ListingController(std::shared_ptr<const ListingBaseClient> listingClient,
                                     std::shared_ptr<const ListingMetaDataBaseClient> metaDataClient, UnauthorizedHandler policy,
                                     QObject *parent)
    : QObject(parent), m_listingClient(std::move(listingClient)), m_metaDataClient(std::move(metaDataClient)),
      m_policy(std::move(policy)),
      m_items(new ListingItemsModel({[this] { return m_state == StateKind::LoadedItems && m_hasMore && !m_isLoadingMore; },
                                     [this] { startDetached(getMoreListingItems(), m_logger); }},
                                    this))
{
}

QCoro::Task<> ListingController::initialize(QVariantMap initialFilters)
{
    const QPointer<ListingController> self(this);
    // Raising the number also disowns row requests still waiting, whose parameters belong to the
    // old metadata.
    const quint64 generation = ++m_generation;
    // The client and policy copies live in the coroutine, so the call can finish even if the
    // controller is destroyed meanwhile.
    const auto client = m_metaDataClient;
    const UnauthorizedHandler policy = m_policy;
    setState(StateKind::Initial);
    setLoading(true);
    auto call = policy.call(client->getMetaData());
    const auto result = co_await std::move(call);
    // The self test comes first because m_generation can only be read while the controller exists.
    if (!self || generation != m_generation)
        co_return;
    setLoading(false);
    if (!result) {
        setState(StateKind::Error);
        co_return;
    }
    if (!result->isSuccess || !result->data) {
        fail(result->error);
        co_return;
    }
    // Built before the metadata is replaced: if an initial value of the wrong kind throws here,
    // the old metadata, sort and rows stay. The search and QR texts are not reset and go into the
    // next request where the new metadata has a place for them.
    m_filterControllers = ListingControllerFactory::createFiltersControllers(initialFilters, *result->data);
    m_selectedSort.reset();
    m_metaData = result->data;
    m_items->setItems({});
    setState(StateKind::LoadedMetaData);
    // The state must already be LoadedMetaData, or getListingItems() would throw.
    startDetached(getListingItems(), m_logger);
}

QCoro::Task<> ListingController::getListingItems()
{
    ensureState(m_state == StateKind::LoadedMetaData || m_state == StateKind::LoadedItems);
    const QPointer<ListingController> self(this);
    const quint64 generation = ++m_generation;
    const auto client = m_listingClient;
    const UnauthorizedHandler policy = m_policy;
    setLoading(true);
    // A next page still on its way is dropped by the raised number and returns before clearing its
    // own flag, so it is cleared here.
    setLoadingMore(false);
    auto call = policy.call(client->getList(pageSize, getListParams()));
    const auto result = co_await std::move(call);
    if (!self || generation != m_generation)
        co_return;
    setLoading(false);
    auto page = pageOf(result);
    if (!page)
        co_return;
    // Written before setState(), because hasMore has no signal of its own and is announced by
    // stateChanged.
    m_hasMore = page->size() % pageSize == 0;
    m_items->setItems(std::move(*page));
    setState(StateKind::LoadedItems);
}

QCoro::Task<> ListingController::getMoreListingItems()
{
    ensureState(m_state == StateKind::LoadedItems);
    const QPointer<ListingController> self(this);
    // Read but not raised: appending replaces nothing. If a replacing request starts meanwhile,
    // this page's offset no longer fits the list and the page is dropped.
    const quint64 generation = m_generation;
    const auto client = m_listingClient;
    const UnauthorizedHandler policy = m_policy;
    setLoadingMore(true);
    // The offset is the number of rows held: with 60 rows the request asks for 30 more from offset
    // 60.
    auto call = policy.call(client->getList(pageSize, getListParams(), static_cast<int>(m_items->items().size())));
    const auto result = co_await std::move(call);
    if (!self || generation != m_generation)
        co_return;
    setLoadingMore(false);
    const auto page = pageOf(result);
    if (!page)
        co_return;
    // The empty check is needed since 0 % 30 is 0 and would pass for a full page. A page of 30
    // keeps more to come, one of 12 ends the list.
    m_hasMore = !page->isEmpty() && page->size() % pageSize == 0;
    m_items->append(*page);
    // The state does not change, but the signal makes the view read hasMore again.
    setState(StateKind::LoadedItems);
}

// Search, QR and sort are added only under a key not yet taken, so the earlier one wins, while a
// filter replaces the texts of an equal key in place. With the search id "q" and text "tea", a
// filter "q" sending "milk" leaves a single "q" with "milk" at the front.
ListingParams ListingController::getListParams() const
{
    ListingParams params;
    if (!m_metaData)
        return params;
    const auto add = [&params](const QString &key, const QString &text) {
        const bool present = std::any_of(params.cbegin(), params.cend(), [&](const auto &entry) { return entry.first == key; });
        if (!present)
            params.append({key, {text}});
    };
    if (m_metaData->search && !m_searchText.isEmpty())
        add(m_metaData->search->id, m_searchText);
    if (m_metaData->qr && m_metaData->qr->id && !m_qrText.isEmpty())
        add(*m_metaData->qr->id, m_qrText);
    if (m_metaData->sort && m_metaData->sort->id && m_selectedSort)
        add(*m_metaData->sort->id, m_selectedSort->id);
    if (m_metaData->filters && !m_metaData->filters->isEmpty()) {
        for (const auto &[key, texts] : ListingControllerFactory::getFiltersControllersValues(m_filterControllers, *m_metaData)) {
            const auto existing = std::find_if(params.begin(), params.end(), [&](const auto &entry) { return entry.first == key; });
            if (existing != params.end())
                existing->second = texts;
            else
                params.append({key, texts});
        }
    }
    return params;
}

void ListingController::reinitialize()
{
    startDetached(reinitializeNow(), m_logger);
}

QCoro::Task<> ListingController::reinitializeNow()
{
    const QPointer<ListingController> self(this);
    QVariantMap initial;
    if (m_initialFilters) {
        auto asked = m_initialFilters();
        initial = co_await std::move(asked);
    }
    // The wait for the initial filters may outlast the controller.
    if (self)
        co_await initialize(std::move(initial));
}

void ListingController::search(const QString &text)
{
    // The text is kept in every state; in Initial or Error no request starts, as getListingItems()
    // would throw, and the text goes out with a later one.
    setSearchText(text);
    if (m_state == StateKind::LoadedMetaData || m_state == StateKind::LoadedItems)
        startDetached(getListingItems(), m_logger);
}

void ListingController::onLastRowBuilt()
{
    m_items->fetchMore({});
}

void ListingController::choose(int row)
{
    if (row < 0 || row >= m_items->items().size())
        return;
    // A copy, so the signal's argument stays valid if a receiver replaces the rows.
    const ListingItemOutputModel item = m_items->items().at(row);
    m_chosenItemId = item.id.value_or(QString());
    emit itemChosen(item);
}

void ListingController::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

// Signals even when the state is the same, since errorMessage and hasMore share this signal.
// Leaving out the message clears the previous one.
void ListingController::setState(StateKind state, QString errorMessage)
{
    m_state = state;
    m_errorMessage = std::move(errorMessage);
    emit stateChanged();
}

void ListingController::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void ListingController::setLoadingMore(bool loading)
{
    if (m_isLoadingMore == loading)
        return;
    m_isLoadingMore = loading;
    emit isLoadingMoreChanged();
}

// No value tells the caller to stop because the error state is already set; an empty list is a
// valid page.
std::optional<QList<ListingItemOutputModel>> ListingController::pageOf(const std::optional<ApiResult<ListingItemsOutputModel>> &result)
{
    if (!result) {
        setState(StateKind::Error);
        return std::nullopt;
    }
    if (!result->isSuccess) {
        fail(result->error);
        return std::nullopt;
    }
    // An answer without data or without a list is an empty page.
    return result->data ? result->data->items.value_or(QList<ListingItemOutputModel>{}) : QList<ListingItemOutputModel>{};
}

void ListingController::fail(const std::optional<ErrorMessage> &error)
{
    // A failure the service gave no text for still needs one on the error view.
    const std::optional<QString> text = error ? error->message : std::nullopt;
    setState(StateKind::Error, text.value_or(AppLocalizations::text(QStringLiteral("error"))));
}

// The callers are coroutines, so the exception reaches whoever awaits their task.
void ListingController::ensureState(bool allowed) const
{
    if (!allowed)
        throw std::logic_error("Unexpected state");
}
