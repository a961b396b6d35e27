/*
 * Searches the items and shows them as pages of cards. A search writes its type and filters into
 * the shared POSItemController and refreshes the pager, which calls addItemsToList() for its
 * pages; each result is stored in m_results under a new key. Cards carry that key, and choosing,
 * details, menu and stock find the item by it. The full view is a second list over the same item
 * controller, so filters and selection are shared while keys are not. Coroutines that touch the
 * list after a wait check a guarded pointer first, as it may be gone by then.
 */
#include "pos_item_list_controller.h"

#include "configuration/policy_presenter.h"
#include "controls/app_dialog_service.h"
#include "controls/window_orientation.h"
#include "logger_with_tag.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/database/search_input.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/pos_transaction_type.h"

#include <QGuiApplication>
#include <QtMath>
#include <QWindow>

#include <algorithm>

namespace {

// The search reads a matched batch from the third filter and a matched serial from the fifth.
const QStringList kStandardColumns{QStringLiteral("id"),           QStringLiteral("title"),   QStringLiteral("batchNumber"),
                                   QStringLiteral("itemGroupId"),  QStringLiteral("serialNumber"), QStringLiteral("barcode"),
                                   QStringLiteral("description")};
// Counted in characters of the typed text. One to three characters start no search and leave the
// list as it is; an empty text is handled before this limit and shows everything.
constexpr int kMinimumSearchLength = 4;
// The advanced form's fields, in the order its values are applied.
const QStringList kAdvancedColumns{QStringLiteral("id"),           QStringLiteral("title"),       QStringLiteral("batchNumber"),
                                   QStringLiteral("itemGroupId"),  QStringLiteral("serialNumber"), QStringLiteral("description"),
                                   QStringLiteral("drugActiveIngredient")};

} // namespace

// Sets up the pager and two timers but loads nothing itself. The pager counts from 0, and its page
// keys are offsets into the results, not page numbers.
POSItemListController::POSItemListController(POSItemController &items, POSSessionPtr session, PolicyPresenter &presenter,
                                             ItemListMode mode, QString transactionType, OnItemChosen onItemChosen, QObject *parent)
    : QObject(parent), m_items(items), m_session(std::move(session)), m_presenter(presenter), m_mode(mode),
      m_transactionType(std::move(transactionType)), m_onItemChosen(std::move(onItemChosen)), m_paging(new PagingController(0, this))
{
    // The store knows no "Basic" search: the list starts as a standard search over no filters.
    if (m_items.searchType == POSItemController::basicSearch)
        m_items.searchType = POSItemRepository::standardSearch;
    m_paging->setPageRequestListener([this](int pageKey) { return addItemsToList(pageKey); });
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounce);
    // Reads the text when the timer fires, not when it was started, so the latest input is
    // searched.
    connect(&m_debounce, &QTimer::timeout, this, [this] { filterItems(m_searchText); });
    connect(&m_items, &POSItemController::isListViewChanged, this, &POSItemListController::isListViewChanged);
    // Only the interval is set here; followCatalogue() starts and stops this timer.
    m_catalogueCheck.setInterval(std::chrono::seconds(1));
    connect(&m_catalogueCheck, &QTimer::timeout, this, [this] { followCatalogue(); });
}

// The source is any object with an isOnline property and an isOnlineChanged() signal, hence the
// lookup by name and the string-based connect. The state is read anew on each call, and a null or
// destroyed source counts as offline. The final signal is needed because the new source may answer
// differently from the one before.
void POSItemListController::followOnline(QObject *source)
{
    m_isOnline = [source = QPointer(source)] { return source && source->property("isOnline").toBool(); };
    if (source)
        connect(source, SIGNAL(isOnlineChanged()), this, SIGNAL(onlineChanged()));
    emit onlineChanged();
}

// Starting a running timer begins its wait again, so a search runs only after a pause in typing.
void POSItemListController::setSearchText(const QString &text)
{
    m_searchText = text;
    m_hasText = true;
    m_debounce.start();
    emit searchTextChanged();
}

// The text is read after the 200 ms, so characters that arrive within that time are included. With
// the list as context object, the call is dropped if the list is destroyed first.
void POSItemListController::submit()
{
    QTimer::singleShot(std::chrono::milliseconds(200), this, [this] { filterItems(m_searchText); });
}

// Loads one page starting at offset `pageKey`. With a size of 20, a request at 40 that brings 20
// results gives 60 as the next key, while 19 results end the list. When the total is an exact
// multiple of the size, one more request is made and comes back empty.
QCoro::Task<PagingController::Page> POSItemListController::addItemsToList(int pageKey)
{
    const QPointer<POSItemListController> self(this);
    const int size = pageSize();
    // Taken before the wait, because the error path below reports through it without touching the
    // list, which may be deleted by then.
    PolicyPresenter &presenter = m_presenter;
    QList<SearchItemResult> results;
    try {
        auto loading = m_items.loadItemPage(pageKey, size);
        results = co_await std::move(loading);
    } catch (const std::invalid_argument &refused) {
        // The store refuses a text it cannot search: the cashier is told, the list shows nothing.
        makeLogger(QStringLiteral("POSItemList")).error(QStringLiteral("The item search was refused: ") + QString::fromUtf8(refused.what()));
        presenter.showToast(POSTexts::text(QStringLiteral("search_text_too_long"), {QString::number(SearchInput::maxLength)}));
        co_return {};
    }
    if (!self)
        co_return {};
    PagingController::Page page;
    for (const SearchItemResult &result : results) {
        // Keys only count up and are not reset by a new search, so a card left over from an
        // earlier search finds nothing instead of another item.
        const int key = m_nextKey++;
        m_results.emplace(key, result);
        page.items << card(key, result.item);
    }
    // Without a next key the pager has reached the end. A limited list therefore stops after its
    // first page, even a full one.
    if (results.size() >= size && !limited())
        page.nextPageKey = pageKey + size;
    if (m_onPageLoaded)
        m_onPageLoaded(results, pageKey);
    co_return page;
}

// Builds the map a card is drawn from. The quantity text is blank outside a sale, but "inStock"
// follows the quantity for each type of transaction.
QVariantMap POSItemListController::card(int key, const POSItem &item) const
{
    const bool sales = POSTransactionType::isSales(m_transactionType);
    return {{QStringLiteral("key"), key},
            {QStringLiteral("title"), item.title.value_or(QString())},
            {QStringLiteral("priceText"), asFixed(item.priceListRate) + QLatin1Char(' ') + m_session->profileData().currency.title.value_or(QString())},
            {QStringLiteral("quantityText"), sales ? POSTexts::text(QStringLiteral("in_stock"), {POSTexts::plainNumber(item.quantity)}) : QString()},
            {QStringLiteral("inStock"), item.quantity > 0},
            {QStringLiteral("imageUrl"), item.imageUrl.value_or(QString())}};
}

// The typed text is put into a filter for each standard column, in the order of that list. An
// empty text becomes a search with no filters at all.
void POSItemListController::filterItems(const QString &text)
{
    if (text.isEmpty()) {
        search({}, POSItemRepository::standardSearch);
        return;
    }
    if (text.size() < kMinimumSearchLength)
        return;
    QList<Filter> filters;
    for (const QString &column : kStandardColumns)
        filters << Filter{column, text};
    search(filters, POSItemRepository::standardSearch);
}

// Both the standard and the advanced search end here. Type and filters must be set before the
// refresh, since the pages are loaded through m_items and read them there. The old results go
// first, so keys of the previous search stop working at once.
void POSItemListController::search(QList<Filter> filters, QString type)
{
    m_items.searchType = std::move(type);
    m_items.filters = std::move(filters);
    m_results.clear();
    emit filtersChanged();
    m_paging->refresh();
}

// Filters with an empty value do not count: an advanced search passes on fields that were left
// blank, and those narrow nothing.
bool POSItemListController::isFiltered() const
{
    return std::ranges::any_of(m_items.filters, [](const Filter &filter) { return !filter.value.isEmpty(); });
}

// The database controller and the repository are locals of the coroutine, so the loading can
// finish even if the list is deleted meanwhile; only the result is then thrown away.
QCoro::Task<> POSItemListController::loadItemGroups()
{
    const QPointer<POSItemListController> self(this);
    POSDatabaseController controller = m_session->dbController();
    const auto lookups = co_await controller.getLookupsRepository();
    QList<LocalizedObject> groups = co_await lookups->getItemGroups();
    if (!self)
        co_return;
    m_itemGroups = std::move(groups);
    emit itemGroupsChanged();
}

QStringList POSItemListController::itemGroupTitles() const
{
    QStringList titles;
    for (const LocalizedObject &group : m_itemGroups)
        titles << group.title.value_or(QString());
    return titles;
}

// Returns the id of the first group with this title, so of two groups with the same title the
// later one can't be reached. An unknown title, or a group without an id, gives the title back
// unchanged.
QString POSItemListController::itemGroupId(const QString &title) const
{
    for (const LocalizedObject &group : m_itemGroups) {
        if (group.title == title)
            return group.id.value_or(title);
    }
    return title;
}

QCoro::Task<> POSItemListController::loadActiveIngredients()
{
    const QPointer<POSItemListController> self(this);
    POSDatabaseController controller = m_session->dbController();
    const auto lookups = co_await controller.getLookupsRepository();
    const QList<ActiveIngredient> found = co_await lookups->getActiveIngredients();
    if (!self)
        co_return;
    m_activeIngredients.clear();
    for (const ActiveIngredient &ingredient : found)
        m_activeIngredients << ingredient.title.value_or(QString());
    // The groups' signal announces the ingredients too, so a listener must expect it once for each
    // of the two lists.
    emit itemGroupsChanged();
}

// The two lookups load one after the other, and the second is skipped if the list has gone. The
// catalogue check does not wait for them to finish.
void POSItemListController::loadLookups()
{
    [](QPointer<POSItemListController> self) -> QCoro::Task<> {
        co_await self->loadItemGroups();
        if (self)
            co_await self->loadActiveIngredients();
    }(this);
    followCatalogue();
}

// Asks how far the search catalogue is prepared and repeats itself by timer until it is done.
// Progress starts at 1, so a failed question counts as finished: the note disappears and the timer
// stops.
QCoro::Task<> POSItemListController::followCatalogue()
{
    const QPointer<POSItemListController> self(this);
    double progress = 1;
    try {
        auto asking = m_items.searchIndexProgress();
        progress = co_await std::move(asking);
    } catch (const std::exception &failure) {
        // A store that cannot be opened says so itself; the list has nothing to add.
        makeLogger(QStringLiteral("POSItemList")).error(QStringLiteral("The store's catalogue is not known: ") + QString::fromUtf8(failure.what()));
    }
    if (!self)
        co_return;
    // Rounded down, so the note can't claim 100% too early: 0.456 shows 45% and 0.999 shows 99%.
    const QString note = progress < 1
                             ? POSTexts::text(QStringLiteral("catalogue_preparing"), {QString::number(qFloor(progress * 100)) + QLatin1Char('%')})
                             : QString();
    // Starting the timer again while it runs restarts its second, so the next question comes a
    // full second after this answer.
    if (progress < 1)
        m_catalogueCheck.start();
    else
        m_catalogueCheck.stop();
    // An unchanged percentage emits nothing. The refresh happens only on the step from a note to
    // none, and only with a filter set; a list that found its catalogue ready from the start is
    // not loaded twice.
    if (note != m_catalogueNote) {
        // A search while the catalogue was prepared may have shown only part of what it finds.
        const bool prepared = note.isEmpty() && !m_catalogueNote.isEmpty();
        m_catalogueNote = note;
        emit catalogueNoteChanged();
        if (prepared && isFiltered())
            m_paging->refresh();
    }
}

// Each field opens with the value last applied, or blank if there is none. openAdvancedSearch()
// deletes the form after its popup has closed.
GenericFilterScreenState *POSItemListController::advancedSearchForm()
{
    QList<FilterDefinition> fields;
    for (const QString &column : kAdvancedColumns) {
        const auto &values = m_items.advancedFilterValues;
        const auto stored = std::find_if(values.cbegin(), values.cend(), [&](const auto &entry) { return entry.first == column; });
        fields << FilterDefinition{column, column, stored == values.cend() ? QString() : stored->second, FilterType::Text};
    }
    const QPointer<POSItemListController> self(this);
    // The form can outlive the list, so the callback holds a guarded pointer. The values are
    // stored before the search runs, and the next form is filled from them.
    auto apply = [self](const GenericFilterScreenState::Values &values) {
        if (!self)
            return;
        self->m_items.advancedFilterValues.assign(values.cbegin(), values.cend());
        self->advancedSearch(self->m_items.advancedFilterValues);
    };
    return new GenericFilterScreenState(fields, std::move(apply), {}, true);
}

void POSItemListController::openAdvancedSearch()
{
    [](QPointer<POSItemListController> self, QPointer<GenericFilterScreenState> form) -> QCoro::Task<> {
        AppDialogService *dialogs = AppDialogService::current();
        if (!dialogs || !self || !form)
            co_return;
        connect(form, &GenericFilterScreenState::closeRequested, dialogs, [dialogs] { dialogs->closeTopmost(); });
        const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/components/items/POSItemAdvancedSearchWidget.qml"));
        const QVariantMap properties{{QStringLiteral("form"), QVariant::fromValue(form.data())},
                                     {QStringLiteral("itemGroups"), self->itemGroupTitles()},
                                     {QStringLiteral("activeIngredients"), self->activeIngredients()}};
        // Only a portrait window gets a width of its own, 90% of the window: 900 for a width of
        // 1000. In landscape, or without a focused window to measure, the popup keeps its default
        // size.
        const QWindow *window = QGuiApplication::focusWindow();
        if (WindowOrientation::isLandscape() || !window)
            co_await dialogs->showLandscapePopup(source, properties);
        else
            co_await dialogs->showLandscapePopup(source, properties, window->width() * 0.9);
        if (form)
            form->deleteLater();
    }(this, advancedSearchForm());
}

// Unlike clearSearch() alone, this also forgets the stored values, so the advanced form opens
// blank next time.
void POSItemListController::clearFilters()
{
    m_items.advancedFilterValues.clear();
    clearSearch();
}

// The form gives the item group by its title, while the filter needs the id, so that one column is
// translated. An empty group stays empty without a lookup, which could otherwise match a group
// whose title is empty.
void POSItemListController::advancedSearch(const std::vector<std::pair<QString, QString>> &values)
{
    QList<Filter> filters;
    for (const auto &[column, value] : values)
        filters << Filter{column, column == QStringLiteral("itemGroupId") && !value.isEmpty() ? itemGroupId(value) : value};
    search(filters, POSItemRepository::advancedSearch);
}

void POSItemListController::clearSearch()
{
    // A pending timer would fire after the reset and run the same empty search a second time.
    m_debounce.stop();
    m_searchText.clear();
    m_hasText = false;
    emit searchTextChanged();
    filterItems(QString());
}

// A key from an earlier search is ignored. The task that comes back is not awaited; QCoro tasks
// start running when called, so the choice still goes ahead.
void POSItemListController::choose(int key)
{
    const auto found = m_results.find(key);
    if (found != m_results.end())
        m_onItemChosen(found->second);
}

// Returns a copy, which stays valid when a new search empties the map. The full view's cards are
// handed over this way.
std::optional<SearchItemResult> POSItemListController::resultOf(int key) const
{
    const auto found = m_results.find(key);
    if (found == m_results.end())
        return std::nullopt;
    return found->second;
}

// Translates a position among the loaded cards into a key; a row outside them does nothing.
void POSItemListController::chooseAt(int row)
{
    const QVariantList &cards = m_paging->itemList();
    if (row >= 0 && row < cards.size())
        choose(cards.at(row).toMap().value(QStringLiteral("key")).toInt());
}

ItemDetailsController *POSItemListController::detailsFor(int key)
{
    const auto found = m_results.find(key);
    return found == m_results.end() ? nullptr : detailsOf(found->second);
}

// Makes the details and selects the result. The setup is a snapshot: item, currency, warehouse and
// online state are those of this moment. The two callbacks instead go back to the list later, so
// they hold a guarded pointer.
ItemDetailsController *POSItemListController::detailsOf(const SearchItemResult &result)
{
    const QPointer<POSItemListController> self(this);
    ItemDetailsController::Setup setup;
    setup.item = result.item;
    setup.currency = m_session->profileData().currency;
    setup.warehouse = m_session->profileData().warehouse;
    setup.transactionType = m_transactionType;
    setup.online = m_isOnline();
    setup.cartController = m_cartController;
    // The item selected when the cashier adds it, read before the details clear it.
    setup.addToCart = [self]() -> QCoro::Task<> {
        // The selection can have changed since the details opened, for example when an alternative
        // took the item's place; the item selected now is the one that goes to the cart. With
        // nothing selected, nothing is added.
        if (!self || !self->m_items.selectedItem())
            co_return;
        auto adding = self->m_onItemChosen(*self->m_items.selectedItem());
        co_await std::move(adding);
    };
    setup.clearSelection = [self] {
        if (self)
            self->m_items.setSelectedItem(std::nullopt);
    };
    // One details object is kept at a time. The old one is deleted only once control returns to
    // the event loop, because it may still be in use by the call that led here.
    if (m_details)
        m_details->deleteLater();
    m_details = new ItemDetailsController(std::move(setup), this);
    // Made before the selection changes, so whoever follows the selection finds them ready.
    m_items.setSelectedItem(result);
    return m_details;
}

// The menu gets no parent here, so the caller has to delete it; openItemMenu() does so after its
// popup closes. An unknown key gives null. The second value tells the menu whether the current
// transaction is in its master-data-loaded state.
POSItemMenuController *POSItemListController::menuFor(int key)
{
    const auto found = m_results.find(key);
    if (found == m_results.end())
        return nullptr;
    const auto state = m_session->currentTransaction()->stateAs<POSMasterDataLoadedState>();
    return new POSItemMenuController({found->second.item, state != nullptr, m_session->profileData().currency.title.value_or(QString()),
                                      m_items, m_cartController});
}

void POSItemListController::showStock(int key)
{
    const auto found = m_results.find(key);
    if (found != m_results.end())
        m_items.showItemStockAvailability(found->second.item);
}

// The replacement line is cleared before the menu is built, even if the key then proves unknown
// and no menu opens.
void POSItemListController::openItemMenu(int key)
{
    if (m_cartController)
        m_cartController->clearReplacementLine();
    [](QPointer<POSItemMenuController> menu) -> QCoro::Task<> {
        AppDialogService *dialogs = AppDialogService::current();
        if (!dialogs || !menu)
            co_return;
        connect(menu, &POSItemMenuController::closeRequested, dialogs, [dialogs] { dialogs->closeTopmost(); });
        const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/components/items/POSItemMenu.qml"));
        const QVariantMap properties{{QStringLiteral("menu"), QVariant::fromValue(menu.data())}};
        co_await dialogs->showLandscapePopup(source, properties, 200, 250);
        if (menu)
            menu->deleteLater();
    }(menuFor(key));
}

void POSItemListController::setAutoAdd(bool autoAdd)
{
    if (m_autoAdd == autoAdd)
        return;
    m_autoAdd = autoAdd;
    emit autoAddChanged();
}

// The copy is a child of this list and works on the same item controller, so a search in either
// one changes the filters of both. Results, keys and pager are its own.
POSItemListController *POSItemListController::makeFullView()
{
    auto *copy = new POSItemListController(m_items, m_session, m_presenter, ItemListMode::fullViewMode, m_transactionType,
                                           m_onItemChosen, this);
    copy->m_isOnline = m_isOnline;
    // The copied m_isOnline answers correctly by itself, but the copy is not connected to the
    // source, so changes must be passed on from here.
    connect(this, &POSItemListController::onlineChanged, copy, &POSItemListController::onlineChanged);
    copy->setCartController(m_cartController);
    copy->setForceOnline(m_forceOnline);
    copy->setShowScanButton(m_showScanButton);
    copy->m_searchText = m_searchText;
    copy->m_hasText = m_hasText;
    // A card of the copy opens this list's details, under a key of this list.
    connect(copy, &POSItemListController::detailsRequested, this, [this, copy](int key) {
        // Each list counts its keys separately: key 3 of the copy may be another item here, or
        // none. The result is therefore fetched from the copy and stored again before the request
        // goes on.
        const std::optional<SearchItemResult> result = copy->resultOf(key);
        if (!result)
            return;
        const int own = m_nextKey++;
        m_results.emplace(own, *result);
        emit detailsRequested(own);
    });
    // No search() is needed, as the current filters are already in the shared item controller; the
    // copy only has to load its pages.
    copy->m_paging->refresh();
    return copy;
}

// Opens the copy in a sheet and takes its search text back once the sheet has closed.
// filterItems() then applies its usual rules to that text, including the minimum length.
void POSItemListController::openFullView()
{
    [](QPointer<POSItemListController> self) -> QCoro::Task<> {
        AppDialogService *dialogs = AppDialogService::current();
        if (!dialogs || !self)
            co_return;
        const QPointer<POSItemListController> copy = self->makeFullView();
        // The scanner's sheet takes the full view's place.
        connect(copy, &POSItemListController::scannerOpening, dialogs, [dialogs] { dialogs->closeTopmost(); });
        const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/components/items/POSItemListFullView.qml"));
        const QVariantMap properties{{QStringLiteral("list"), QVariant::fromValue(copy.data())}};
        auto sheet = dialogs->showBottomSheet(source, properties, std::nullopt, QColor(0xF7, 0xF7, 0xF8));
        co_await std::move(sheet);
        // The copy is this list's child and goes with it, so both are checked after the wait.
        if (!self || !copy)
            co_return;
        self->m_searchText = copy->m_searchText;
        self->m_hasText = copy->m_hasText;
        emit self->searchTextChanged();
        self->filterItems(self->m_searchText);
        copy->deleteLater();
    }(this);
}

// The connection is needed only while m_forceOnline is set. That test comes before
// scannerOpening(), so a refused scan leaves the full view open. The signal in turn must come
// before the new sheet, because its listener closes the topmost dialog, which has to be the full
// view and not the scanner.
void POSItemListController::openScanner()
{
    if (!m_isOnline() && m_forceOnline) {
        m_presenter.showNoInternetPopup(true);
        return;
    }
    emit scannerOpening();
    [](QPointer<POSItemListController> self) -> QCoro::Task<> {
        AppDialogService *dialogs = AppDialogService::current();
        if (!dialogs || !self)
            co_return;
        const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/components/items/ItemScanSheet.qml"));
        const QVariantMap properties{{QStringLiteral("list"), QVariant::fromValue(self.data())}};
        co_await dialogs->showBottomSheet(source, properties, POSTexts::text(QStringLiteral("scan_item_barcode")));
    }(this);
}

// Looks up a scanned code and hands the item to the same callback as a click; the result tells
// whether that callback took it. The code is taken by value because the coroutine can outlive the
// caller's string. A code the store refuses is logged and then handled like one that was not
// found.
QCoro::Task<bool> POSItemListController::scan(QString code)
{
    const QPointer<POSItemListController> self(this);
    PolicyPresenter &presenter = m_presenter;
    const QString barcode = code.trimmed();
    std::optional<POSItem> item;
    try {
        auto lookup = m_items.tryFindByBarcode(barcode);
        item = co_await std::move(lookup);
    } catch (const std::invalid_argument &refused) {
        makeLogger(QStringLiteral("POSItemList")).error(QStringLiteral("The barcode lookup was refused: ") + QString::fromUtf8(refused.what()));
    }
    if (!item) {
        // Shown before the list is checked, through the presenter taken earlier, so the cashier
        // hears of a miss even if the list has closed. The code is cut, since a refused one may be
        // far too long for a toast.
        presenter.showToast(POSTexts::text(QStringLiteral("item_not_found_code"), {barcode.left(SearchInput::maxLength)}));
        co_return false;
    }
    if (!self)
        co_return false;
    // The cart says itself whether it took the item, by its title, as for a click: one toast.
    auto chosen = m_onItemChosen(SearchItemResult{*item, std::nullopt});
    co_return co_await std::move(chosen);
}
