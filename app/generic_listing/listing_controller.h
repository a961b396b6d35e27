#pragma once

#include "configuration/unauthorized_handler.h"
#include "generic_listing/default_listing_client.h"
#include "generic_listing/default_listing_meta_data_client.h"
#include "generic_listing/listing_controller_factory.h"
#include "generic_listing/listing_items_model.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// Runs one server-described listing for its view: the metadata, the filters built from it, the
// first page with the current parameters and the pages appended on request. Only the newest
// request may change what is shown: an answer to a request that a newer one superseded is dropped.
class ListingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the listing view's host")
    Q_PROPERTY(StateKind state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool hasSearch READ hasSearch NOTIFY stateChanged)
    Q_PROPERTY(QString searchTitle READ searchTitle NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(ListingItemsModel *items READ items CONSTANT)
    Q_PROPERTY(QString chosenItemId READ chosenItemId NOTIFY itemChosen)

public:
    enum class StateKind { Initial, LoadedMetaData, LoadedItems, Error };
    Q_ENUM(StateKind)

    static constexpr int pageSize = 30;

    // Asked each time the listing is (re)initialised.
    using InitialFilters = std::function<QCoro::Task<QVariantMap>()>;

    ListingController(std::shared_ptr<const ListingBaseClient> listingClient,
                      std::shared_ptr<const ListingMetaDataBaseClient> metaDataClient, UnauthorizedHandler policy,
                      QObject *parent = nullptr);

    // Metadata, fresh filter controllers from the initial values, then the first page (not awaited).
    QCoro::Task<> initialize(QVariantMap initialFilters);
    // Both throw std::logic_error, changing nothing, when the state is not of the kind they need.
    QCoro::Task<> getListingItems();
    QCoro::Task<> getMoreListingItems();
    [[nodiscard]] ListingParams getListParams() const;

    void setInitialFilters(InitialFilters initialFilters) { m_initialFilters = std::move(initialFilters); }
    // Runs the whole initialisation again with the initial filters (refresh and retry).
    Q_INVOKABLE void reinitialize();
    // The search field's report: the text becomes the search text and the first page is asked again.
    Q_INVOKABLE void search(const QString &text);
    // The view built its last row: the next page is asked when there is one and none is on its way.
    Q_INVOKABLE void onLastRowBuilt();

    // A row view recorded its row as the chosen one.
    Q_INVOKABLE void choose(int row);
    [[nodiscard]] const QString &chosenItemId() const { return m_chosenItemId; }

    void setSearchText(const QString &text);
    void setQrText(const QString &text) { m_qrText = text; }
    void setSelectedSort(std::optional<TitledItem> sort) { m_selectedSort = std::move(sort); }

    [[nodiscard]] StateKind state() const { return m_state; }
    [[nodiscard]] const QString &errorMessage() const { return m_errorMessage; }
    [[nodiscard]] bool hasSearch() const { return m_metaData && m_metaData->search.has_value(); }
    [[nodiscard]] QString searchTitle() const { return hasSearch() ? m_metaData->search->title : QString(); }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isLoadingMore() const { return m_isLoadingMore; }
    [[nodiscard]] const QString &searchText() const { return m_searchText; }
    [[nodiscard]] ListingItemsModel *items() const { return m_items; }
    [[nodiscard]] const std::optional<ListingMetaDataOutputModel> &metaData() const { return m_metaData; }
    [[nodiscard]] const ListingFilterControllers &filterControllers() const { return m_filterControllers; }

signals:
    void stateChanged();
    void isLoadingChanged();
    void isLoadingMoreChanged();
    void searchTextChanged();
    void itemChosen(const ListingItemOutputModel &item);

private:
    void setState(StateKind state, QString errorMessage = {});
    void setLoading(bool loading);
    void setLoadingMore(bool loading);
    void fail(const std::optional<ErrorMessage> &error);
    // The rows of an answer; none, with the error state set, when there was no answer or a failure.
    std::optional<QList<ListingItemOutputModel>> pageOf(const std::optional<ApiResult<ListingItemsOutputModel>> &result);
    void ensureState(bool allowed) const;
    QCoro::Task<> reinitializeNow();

    std::shared_ptr<const ListingBaseClient> m_listingClient;
    std::shared_ptr<const ListingMetaDataBaseClient> m_metaDataClient;
    UnauthorizedHandler m_policy;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("ListingController"));
    InitialFilters m_initialFilters;

    StateKind m_state = StateKind::Initial;
    QString m_errorMessage;
    std::optional<ListingMetaDataOutputModel> m_metaData;
    bool m_hasMore = false;
    bool m_isLoading = false;
    bool m_isLoadingMore = false;
    QString m_searchText;
    QString m_qrText;
    std::optional<TitledItem> m_selectedSort;
    ListingFilterControllers m_filterControllers;
    ListingItemsModel *m_items;
    QString m_chosenItemId;
    // Raised by every request that replaces the list; an answer carrying an older number is dropped.
    quint64 m_generation = 0;
};
