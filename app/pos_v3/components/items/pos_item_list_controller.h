#pragma once

#include "controls/paging_controller.h"
#include "pos_v3/components/generic_filter_screen_state.h"
#include "item_details_controller.h"
#include "pos_item_menu_controller.h"
#include "pos_v3/controllers/pos_item_controller.h"
#include "pos_v3/models/search_item_result.h"

#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>

class PolicyPresenter;

// The item list of the sales screens: pages of the local search as cards, the text and advanced
// searches that feed it, and the scan path. Choosing an item is handed to the screen.
class POSItemListController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales screen makes its item list")
    Q_PROPERTY(PagingController *paging READ paging CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool hasText READ hasText NOTIFY searchTextChanged)
    // Whether the list shows what a search found rather than every item: an empty list says so.
    Q_PROPERTY(bool isFiltered READ isFiltered NOTIFY filtersChanged)
    Q_PROPERTY(bool limited READ limited CONSTANT)
    Q_PROPERTY(QStringList itemGroups READ itemGroupTitles NOTIFY itemGroupsChanged)
    Q_PROPERTY(QStringList activeIngredients READ activeIngredients NOTIFY itemGroupsChanged)
    Q_PROPERTY(bool isListView READ isListView WRITE setListView NOTIFY isListViewChanged)
    Q_PROPERTY(bool autoAdd READ autoAdd WRITE setAutoAdd NOTIFY autoAddChanged)
    // Nothing turns the extras on: while off, the list button stays and the alternatives icon hides.
    Q_PROPERTY(bool extrasEnabled READ extrasEnabled CONSTANT)
    Q_PROPERTY(bool showScanButton MEMBER m_showScanButton CONSTANT)
    Q_PROPERTY(bool online READ isOnline NOTIFY onlineChanged)
    // While the store prepares its catalogue for search (after an older store opened), what is done
    // of it; empty once it is ready, when a search shown meanwhile is made again.
    Q_PROPERTY(QString catalogueNote READ catalogueNote NOTIFY catalogueNoteChanged)

public:
    enum class ItemListMode { fullViewMode, limitedMode };
    // Answers whether the screen took the item (the cart accepted it).
    using OnItemChosen = std::function<QCoro::Task<bool>(SearchItemResult)>;
    using OnPageLoaded = std::function<void(const QList<SearchItemResult> &, int offset)>;
    using OnlineCheck = std::function<bool()>;

    static constexpr auto debounce = std::chrono::milliseconds(500);

    POSItemListController(POSItemController &items, POSSessionPtr session, PolicyPresenter &presenter, ItemListMode mode,
                          QString transactionType, OnItemChosen onItemChosen, QObject *parent = nullptr);

    void setOnPageLoaded(OnPageLoaded callback) { m_onPageLoaded = std::move(callback); }
    // Any object with a bool property "isOnline" and its notify signal: the cards follow it.
    void followOnline(QObject *source);
    void setCartController(QPointer<POSCartController> cart) { m_cartController = std::move(cart); }
    void setForceOnline(bool forceOnline) { m_forceOnline = forceOnline; }
    void setShowScanButton(bool show) { m_showScanButton = show; }
    [[nodiscard]] bool isListView() const { return m_items.isListView(); }
    void setListView(bool listView) { m_items.setListView(listView); }
    [[nodiscard]] bool autoAdd() const { return m_autoAdd; }
    void setAutoAdd(bool autoAdd);
    [[nodiscard]] bool extrasEnabled() const { return false; }
    // The stock icon and the pictures need the service.
    [[nodiscard]] bool isOnline() const { return m_isOnline(); }
    [[nodiscard]] PagingController *paging() const { return m_paging; }
    [[nodiscard]] const QString &searchText() const { return m_searchText; }
    // Typing: the search runs once the typing pauses.
    void setSearchText(const QString &text);
    [[nodiscard]] bool hasText() const { return m_hasText; }
    [[nodiscard]] bool isFiltered() const;
    [[nodiscard]] bool limited() const { return m_mode == ItemListMode::limitedMode; }
    [[nodiscard]] int pageSize() const { return limited() ? 6 : 12; }

    // The stored item groups, for the advanced form's suggestions and its title-to-id lookup.
    QCoro::Task<> loadItemGroups();
    [[nodiscard]] QStringList itemGroupTitles() const;
    QCoro::Task<> loadActiveIngredients();
    // Once, when the view starts: the suggestions of the advanced form, and the catalogue's
    // preparation followed until it is ready.
    Q_INVOKABLE void loadLookups();
    [[nodiscard]] const QString &catalogueNote() const { return m_catalogueNote; }
    [[nodiscard]] const QStringList &activeIngredients() const { return m_activeIngredients; }

    // The advanced form over the values last applied; applying it runs the advanced search.
    [[nodiscard]] GenericFilterScreenState *advancedSearchForm();
    Q_INVOKABLE void openAdvancedSearch();
    // The clear-filter icon: no advanced values, no text, the plain standard search.
    Q_INVOKABLE void clearFilters();

    QCoro::Task<PagingController::Page> addItemsToList(int pageKey);
    Q_INVOKABLE void filterItems(const QString &text);
    void search(QList<Filter> filters, QString type);
    // One filter per field in the form's order; the item group is searched by its id.
    void advancedSearch(const std::vector<std::pair<QString, QString>> &values);
    Q_INVOKABLE void clearSearch();
    // Enter in the search field searches at once.
    Q_INVOKABLE void submit();

    Q_INVOKABLE void choose(int key);
    // The search result behind a card of the current pages.
    [[nodiscard]] std::optional<SearchItemResult> resultOf(int key) const;
    // The card at that row of the grid, as the keyboard chooses it.
    Q_INVOKABLE void chooseAt(int row);
    // The details of a card's item; it becomes the item controller's selected result until they close.
    Q_INVOKABLE ItemDetailsController *detailsFor(int key);
    // The details of any search result, such as an alternative shown in place of the card's item.
    ItemDetailsController *detailsOf(const SearchItemResult &result);
    [[nodiscard]] ItemDetailsController *details() const { return m_details; }
    // The alternatives icon of a card: the cart forgets its replacement line, the item menu opens.
    Q_INVOKABLE void openItemMenu(int key);
    // The stock icon: the item's stock in the other warehouses.
    Q_INVOKABLE void showStock(int key);
    [[nodiscard]] POSItemMenuController *menuFor(int key);
    // The "see_all" link of the limited list: a full-view copy over the same searches in a sheet;
    // once it closes, this list searches again with the text left there.
    Q_INVOKABLE void openFullView();
    // The scan button: the scanner in a sheet that stays open for the next code.
    Q_INVOKABLE void openScanner();
    QCoro::Task<bool> scan(QString code);
    Q_INVOKABLE void scanCode(const QString &code) { scan(code); }

signals:
    void searchTextChanged();
    void filtersChanged();
    void onlineChanged();
    void detailsRequested(int key);
    void itemGroupsChanged();
    void isListViewChanged();
    void autoAddChanged();
    // The scanner sheet is about to open (a full view closes itself to make room).
    void scannerOpening();
    void catalogueNoteChanged();

private:
    [[nodiscard]] QVariantMap card(int key, const POSItem &item) const;
    [[nodiscard]] QString itemGroupId(const QString &title) const;
    [[nodiscard]] POSItemListController *makeFullView();
    QCoro::Task<> followCatalogue();

    POSItemController &m_items;
    POSSessionPtr m_session;
    PolicyPresenter &m_presenter;
    ItemListMode m_mode;
    QString m_transactionType;
    OnItemChosen m_onItemChosen;
    OnPageLoaded m_onPageLoaded;
    OnlineCheck m_isOnline = [] { return false; };
    QPointer<POSCartController> m_cartController;
    // One item's details at a time.
    QPointer<ItemDetailsController> m_details;
    PagingController *m_paging;
    QString m_searchText;
    bool m_hasText = false;
    QTimer m_debounce;
    // Asks how far the catalogue's preparation is, while it is not ready.
    QTimer m_catalogueCheck;
    QString m_catalogueNote;
    std::map<int, SearchItemResult> m_results;
    QList<LocalizedObject> m_itemGroups;
    QStringList m_activeIngredients;
    bool m_forceOnline = false;
    bool m_showScanButton = true;
    bool m_autoAdd = false;
    int m_nextKey = 0;
};
